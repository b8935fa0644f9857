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

# The shake effect: its moves of the top-level host window and its sound
# through the sound seam.
add_wine_test(shake_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/shake_component_test.cpp
  LIBS duredudi_objs)

# The reminder-settings table: header and rows, the column command, stripes,
# the cell commands, clicks and their events, and the sound-file dialog
# (a modal window of the one display, so the desktop is held).
add_wine_test(remind_table_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/remind_component_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)
# The cells' images and the sound are the default theme's.
add_dependencies(remind_table_tests default_theme)
