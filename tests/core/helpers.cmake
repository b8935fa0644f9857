# The popup-menu helper, the paint-DC helper and the drag-image window. The
# drag window's test moves the cursor and hit-tests screen points.
add_wine_test(core_helper_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/helpers/popup_menu_helper_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpers/paint_dc_helper_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpers/common_drag_object_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)
