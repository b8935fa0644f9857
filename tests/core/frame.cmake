# The component frame: the window-component template, the small-object
# templates (sink, weak reference) and the notification filter.
add_wine_test(core_frame_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/frame/window_template_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frame/object_templates_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frame/io_filter_test.cpp
  LIBS duredudi_objs)
# The framework tests' factory and plug-in.
target_include_directories(core_frame_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/vuruzo)
