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

# The list view: registration, properties and creation, the header and the
# events (list_view_tests); the painting of the rows, which takes the focus,
# and what the screen shows, hold the desktop (list_view_paint_tests).
add_wine_test(list_view_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/list_view_properties_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_view_header_test.cpp
  LIBS duredudi_objs)
add_wine_test(list_view_paint_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/list_view_paint_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)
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
