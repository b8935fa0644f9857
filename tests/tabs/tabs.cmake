# The tab strip template on a fake host over a plain window: its list and
# layout, its commands, and its messages, flashing and selection event.
add_wine_test(tab_strip_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tab_ctrl_template_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tab_ctrl_template_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tab_ctrl_template_input_test.cpp
  LIBS duredudi_objs)
