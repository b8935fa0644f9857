# The rich edit and text input.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/combo_box_component_ex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/combo_box_component_ex_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emotion_render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hot_key_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_animator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ole_object_position.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rich_edit_clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rich_edit_clipboard_ops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rich_edit_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rich_edit_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rich_edit_pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search_input_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vuz_markup.cpp)
# Dropped-file lists on the clipboard are read with DragQueryFileW.
target_link_libraries(duredudi_objs PUBLIC shell32)
