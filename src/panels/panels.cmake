# The host panels.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_box_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_box_component_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_box_component_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_box_drag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trade_management_ctrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trade_management_ctrl_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trade_management_commodity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trade_management_group.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trade_management_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trade_management_order.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trade_management_resources.cpp)
