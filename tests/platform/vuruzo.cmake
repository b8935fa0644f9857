# Vuruzo.dll (framework stand-in) tests

# A plug-in DLL for the loader tests.
add_library(vuruzo_test_plugin SHARED ${CMAKE_CURRENT_LIST_DIR}/vuruzo/test_plugin_dll.cpp)
target_link_libraries(vuruzo_test_plugin PRIVATE Vuruzo platform_support)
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
