# The plug-in core and component frame: export, plug-in object, factory,
# registration, property tables, class skins, the shared helpers, the
# popup-menu and paint-DC helpers and the drag-image window.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/class_registration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/class_skin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common_drag_object.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drop_target_hit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layered_composition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paint_dc_helper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plugin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup_menu_helper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/property_map_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/property_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/string_copy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_helpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_tool_tip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_component_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xparam_access.cpp)

# Host paths, the logging module and creation timing, the error type and the
# core-library services. Their sources are also built into the services test
# probe (tests/core/services), so the list is kept as a global property.
set(_core_services_sources
  ${CMAKE_CURRENT_LIST_DIR}/com_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/creation_timing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log_module.cpp)
set_property(GLOBAL PROPERTY DUREDUDI_CORE_SERVICES_SOURCES ${_core_services_sources})
target_sources(duredudi_objs PRIVATE ${_core_services_sources})
# File tests (PathFileExistsW); sound playback loads winmm.dll when a sound
# first plays (core/sound.cpp).
target_link_libraries(duredudi_objs PUBLIC shlwapi)
# vodido.dll is loaded at run time: only its header is used.
target_link_libraries(duredudi_objs PUBLIC vodido_headers)
