# atl_gdi tests: geometry types, GDI and DC wrappers, the double-buffer DC,
# control wrappers and the file dialog.
add_wine_test(atl_gdi_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/atl_gdi_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/atl_ctrls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/atl_dlgs_test.cpp
  LIBS atl_layer)
