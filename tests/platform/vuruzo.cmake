# Vuruzo.dll (framework stand-in) tests

# A plug-in DLL for the loader tests.
add_library(vuruzo_test_plugin SHARED ${CMAKE_CURRENT_LIST_DIR}/vuruzo/test_plugin_dll.cpp)
target_link_libraries(vuruzo_test_plugin PRIVATE Vuruzo platform_support)
# The factory and plug-in of support/registered_classes.h.
target_include_directories(vuruzo_test_plugin PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_options(vuruzo_test_plugin PRIVATE -Wl,--kill-at)

add_wine_test(vuruzo_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/property_map_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/property_ids_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/xparam_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/component_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/creation_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/skin_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/loader_test.cpp
  LIBS Vuruzo)
add_dependencies(vuruzo_tests vuruzo_test_plugin)

# Window components: creation, lifetime, message path, painting, commands.
add_wine_test(vuruzo_window_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/window_lifetime_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/window_paint_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/window_commands_test.cpp
  LIBS Vuruzo)

# Skin, theme, images and fonts (with the default theme built beside the tests).
add_wine_test(vuruzo_skin_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/skin_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/image_object_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/image_draw_test.cpp
  LIBS Vuruzo platform_png gdiplus)
add_dependencies(vuruzo_skin_tests default_theme)

# Windowless components, routing, events, UI messages, loops and helpers.
add_wine_test(vuruzo_event_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/events_point_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/events_windowless_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/events_routing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/events_loop_test.cpp
  LIBS Vuruzo
  PROPERTIES RESOURCE_LOCK desktop)

# XML component trees, the framework's own components, drag and drop, highlight.
add_wine_test(vuruzo_resource_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/xml_loader_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/fw_highlight_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/drag_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vuruzo/fw_components_test.cpp
  LIBS Vuruzo DaZuve platform_png
  # The drag tests move the cursor and hit-test screen points; the edit's
  # paste test uses the clipboard.
  PROPERTIES RESOURCE_LOCK "desktop;clipboard")
