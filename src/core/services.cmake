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
# vodido.dll is loaded at run time: only its header is used.
target_link_libraries(duredudi_objs PUBLIC vodido_headers)
