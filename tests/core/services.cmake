# Host paths, the logging module and creation timing, the error type and the
# core-library services.
add_wine_test(core_services_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/services/com_error_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services/core_services_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services/creation_timing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services/host_paths_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services/host_scenario_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services/log_module_test.cpp
  LIBS duredudi_objs)

# The probe: the same sources in a DLL of their own, run by a small host
# executable that the scenario tests copy into private host folders.
get_property(_core_services_sources GLOBAL PROPERTY DUREDUDI_CORE_SERVICES_SOURCES)
add_library(services_probe_module SHARED
  ${CMAKE_CURRENT_LIST_DIR}/services/probe_module.cpp ${_core_services_sources})
target_include_directories(services_probe_module PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(services_probe_module PRIVATE DaZuve vodido_headers atl_layer platform_support)
add_executable(services_probe ${CMAKE_CURRENT_LIST_DIR}/services/probe_host.cpp)
target_link_libraries(services_probe PRIVATE shell32)

add_dependencies(core_services_tests vodido services_probe services_probe_module)
