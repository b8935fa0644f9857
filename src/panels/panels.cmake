# The host panels.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_box_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_box_component_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trade_management_ctrl.cpp)
