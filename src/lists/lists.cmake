# The lists and trees.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/link_list_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/link_list_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_box_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_box_component_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_view_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_view_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_view_editors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_view_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_view_head_ctrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simple_list_view_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_msg_tree_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tree_view_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tree_view_component_commands.cpp)
