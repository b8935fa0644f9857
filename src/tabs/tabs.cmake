# The tab strips, splitters and side bar.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/hor_splitter_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/side_bar_elements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/side_bar_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splitter_component_impl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/super_tab_ctrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/super_tab_ctrl_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/super_tab_ctrl_drag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/super_tab_ctrl_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/super_tab_ctrl_paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tab_ctrl_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tab_ctrl_template_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tab_sub_window_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ver_splitter_component.cpp)
