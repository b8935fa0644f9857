# The list box: its interface slot by slot, registration and properties,
# commands, painting and item heights (list_box_tests); the drag reorder,
# which moves the real cursor and hit-tests screen points, holds the
# desktop (list_box_drag_tests).
add_wine_test(list_box_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/list_box_interface_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_box_properties_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_box_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_box_paint_test.cpp
  LIBS duredudi_objs)
# The default theme is applied by the skin test.
add_dependencies(list_box_tests default_theme)

add_wine_test(list_box_drag_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/list_box_drag_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/drop_target_hit_test_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)

# The list view: registration, properties and creation, the header, the
# events and the command table (list_view_tests); the painting of the rows, which takes the focus,
# what the screen shows, the in-place editors, which move the focus, and the
# pointer input and drags, which move the cursor, hold the desktop
# (list_view_paint_tests).
add_wine_test(list_view_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/list_view_properties_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_view_header_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_view_commands_test.cpp
  LIBS duredudi_objs)
add_wine_test(list_view_paint_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/list_view_paint_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_view_editors_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_view_input_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)
# The combo box: commands, the drop-down of menus, the inner edit and the
# focus moves it commits on, and its look.
add_wine_test(combo_box_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/combo_box_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)
add_dependencies(combo_box_tests default_theme)
# The simple list view: commands, layout, the column drag with the real
# cursor, keys, wheel and painting.
add_wine_test(simple_list_view_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/simple_list_view_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)
add_dependencies(simple_list_view_tests default_theme)
# The default theme gives the header its images.
add_dependencies(list_view_tests default_theme)
add_dependencies(list_view_paint_tests default_theme)

# The tree view and the system-message tree: registration, properties,
# creation and commands, the image lists, the rows as drawn, the press and
# the tooltip.
add_wine_test(tree_view_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tree_view_properties_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tree_view_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_msg_tree_view_test.cpp
  LIBS duredudi_objs)
# The folder icons are the default theme's.
add_dependencies(tree_view_tests default_theme)

# The link list and its items: the items file, layout and scrolling, clicks
# and the relay, the fade under a test clock, repaints, commands, tooltips.
add_wine_test(link_list_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/link_list_item_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/link_list_test.cpp
  LIBS duredudi_objs)
# The arrows, the button strip and the items file are the default theme's.
add_dependencies(link_list_tests default_theme)
