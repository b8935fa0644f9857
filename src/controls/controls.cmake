# The simple controls.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/date_picker_cell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/date_picker_ctrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/group_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_thumb_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/independent_scroll_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/multi_image_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/multi_text_label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_bar_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shape_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simple_volumn_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slider_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/string_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tool_bar_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/up_down_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/up_down_component_commands.cpp)
