# The simple controls: each test executable drives its component through a
# real window (or a windowless host) under the shared display.

# The independent scroll bar and the progress bar.
add_wine_test(controls_bar_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/independent_scroll_bar_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/progress_bar_component_test.cpp
  LIBS duredudi_objs)

# The date picker: the popup, its commands, the calendar, marking, the
# mouse, the modal run, painting and GDI objects.
add_wine_test(date_picker_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/date_picker_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/date_picker_paint_test.cpp
  LIBS duredudi_objs)

# The multi-link text label: fields and fonts, the layouts, clicks on the
# host, the open-URL report, painting and GDI objects.
add_wine_test(multi_text_label_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/multi_text_label_test.cpp
  LIBS duredudi_objs)

# The up-down control and the toolbar button. The mouse tests place the
# cursor, so the target holds the desktop.
add_wine_test(controls_button_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/up_down_component_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_bar_button_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)

# The simple shape, the volume bar and the slider.
add_wine_test(controls_level_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/shape_volume_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/slider_bar_test.cpp
  LIBS duredudi_objs)

# The string item and the group box: text placement, property 507, the
# frame's lines by pixel samples.
add_wine_test(controls_text_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/string_item_test.cpp
  LIBS duredudi_objs)

# The image thumbnail and the multi-state image: slides, animation frames,
# clicks, pixel samples and GDI objects.
add_wine_test(controls_image_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/image_thumb_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/multi_image_test.cpp
  LIBS duredudi_objs)
