# Parameter-bag accessors, the small component helpers and the UI core's
# services as the components use them.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/xparam_access.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_helpers.cpp)
