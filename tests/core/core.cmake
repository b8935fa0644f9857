# A module whose exports throw inside their guards: exceptions must come back
# across the module boundary as HRESULTs.
add_library(throwing_module SHARED ${CMAKE_CURRENT_LIST_DIR}/throwing_module.cpp)
target_link_libraries(throwing_module PRIVATE platform_support)
target_link_options(throwing_module PRIVATE -Wl,--kill-at)

add_wine_test(core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/entry_guard_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plugin_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/registration_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/class_skin_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/property_map_builder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/property_guard_test.cpp
  LIBS duredudi_objs)
add_dependencies(core_tests duredudi throwing_module)

# The DLL's export and import tables, read on the build machine.
add_test(NAME duredudi_export_table
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=$<TARGET_FILE:duredudi>
          -P ${CMAKE_CURRENT_LIST_DIR}/check_export_table.cmake)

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

# The component frame: the window-component template, the small-object
# templates (sink, weak reference) and the notification filter.
add_wine_test(core_frame_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/frame/window_template_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frame/component_recipe_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frame/object_templates_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frame/io_filter_test.cpp
  LIBS duredudi_objs)

# Parameter-bag accessors, component helpers, UI core and menu stack.
add_wine_test(core_bag_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bag/xparam_access_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bag/ui_helpers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bag/ui_core_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bag/core_contract_test.cpp
  LIBS duredudi_objs)

# The popup-menu helper, the paint-DC helper and the drag-image window. The
# drag window's test moves the cursor and hit-tests screen points.
add_wine_test(core_helper_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/helpers/popup_menu_helper_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpers/paint_dc_helper_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpers/common_drag_object_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpers/style_bits_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpers/save_dc_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpers/item_offsets_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/helpers/screen_clamp_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)
