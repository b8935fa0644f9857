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
