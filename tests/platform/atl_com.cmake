# COM objects and ActiveX control bases of the ATL-like layer.
add_wine_test(atl_com_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/atl_com_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/atl_ctl_test.cpp
  LIBS atl_layer platform_png)
