# The scroll-menu entry list and the simple scroll menu. The wheel tests
# place the cursor, so the target holds the desktop.
add_wine_test(menus_scroll_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/scroll_menu_item_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simple_scroll_menu_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simple_scroll_menu_paint_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)
# The framework tests' factory and plug-in.
target_include_directories(menus_scroll_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/vuruzo)
