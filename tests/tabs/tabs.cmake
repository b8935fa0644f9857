# The tab strip template on a fake host over a plain window: its list and
# layout, its commands, and its messages, flashing and selection event.
add_wine_test(tab_strip_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tab_ctrl_template_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tab_ctrl_template_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tab_ctrl_template_input_test.cpp
  LIBS duredudi_objs)

# The super tab control: registration, properties, commands with bound
# pages, the typed interface, layout with its child buttons, painting, the
# hover fade, the mouse, close requests, pages and tooltips; the tab
# sub-window.
add_wine_test(super_tab_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/super_tab_ctrl_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/super_tab_ctrl_paint_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/super_tab_input_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tab_sub_window_test.cpp
  LIBS duredudi_objs)

# Dragging tabs and the tab-list menu move the cursor and show topmost
# windows, so they hold the desktop.
add_wine_test(super_tab_desktop_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/super_tab_drag_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/super_tab_menu_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)

# The splitters: registration, properties, panes, positions and commands
# (splitter_tests); the mouse, the cursor and the ghost bar on the screen
# move the real cursor and read the screen (splitter_desktop_tests).
add_wine_test(splitter_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/splitter_test.cpp
  LIBS duredudi_objs)

add_wine_test(splitter_desktop_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/splitter_drag_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)

# The side bar: its elements drawn into a DIB from a theme of flat-colour
# images, and the component with its patterns, layout, mouse and commands.
add_wine_test(side_bar_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/side_bar_elements_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/side_bar_test.cpp
  LIBS duredudi_objs
  # The mouse tests would see the system's moves of a cursor others move.
  PROPERTIES RESOURCE_LOCK desktop)
