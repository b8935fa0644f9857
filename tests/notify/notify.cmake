# The tooltips, reminders and the shake effect.

# The reminder popup and its objects: commands, rotation, buttons, links,
# layout, an owner acting from its handlers, painting and GDI objects.
add_wine_test(reminder_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/reminder_component_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reminder_objects_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reminder_paint_test.cpp
  LIBS duredudi_objs)

# The common tooltip: creation, properties, rows, timers, clicks and their
# notifications, layout and placement, the layered buffers and GDI objects.
add_wine_test(common_tooltip_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/common_tooltip_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/common_tooltip_paint_test.cpp
  LIBS duredudi_objs)

# The reminder popup's cursor reads the real cursor position.
add_wine_test(reminder_desktop_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/reminder_cursor_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)
