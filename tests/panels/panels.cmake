# The application-centre box: registration, properties and commands, layout,
# painting, blinking, the wheel and the tooltips (app_box_tests); the drop
# target's hit test of screen points holds the desktop (app_box_desktop_tests).
add_wine_test(app_box_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/app_box_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app_box_paint_test.cpp
  LIBS duredudi_objs)

add_wine_test(app_box_desktop_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/app_box_hit_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)
