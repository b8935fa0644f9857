# The scroll-menu entry list, the simple and the extended scroll menu and
# the cool menu button. The wheel tests
# place the cursor, so the target holds the desktop.
add_wine_test(menus_scroll_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/scroll_menu_item_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simple_scroll_menu_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simple_scroll_menu_paint_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simple_scroll_menu_invalidation_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simple_scroll_menu_ex_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cool_menu_button_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)
# The portraits' frame and the renders come from the default theme.
add_dependencies(menus_scroll_tests default_theme)

# The popup menu "coolmenu": properties, skin values, creation, commands,
# items and overflow, notifications and the chosen command, the guarded
# entry points, its items, menu style and separators, and the layered main and
# transparent menus. The menus take the focus
# and the foreground, so the tests hold the desktop.
add_wine_test(menus_menu_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/menu_component_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_items_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_item_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_entry_guard_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_style_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_behaviour_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_overflow_selector_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/main_menu_item_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layered_menu_test.cpp
  LIBS duredudi_objs
  # A thousand menus opened and closed take a minute on a busy machine.
  PROPERTIES RESOURCE_LOCK desktop TIMEOUT 300)
# The default theme is applied by the skin tests.
add_dependencies(menus_menu_tests default_theme)
