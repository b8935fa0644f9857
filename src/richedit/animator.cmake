# The image animator, the emoticon control and the embedded-object position
# resolver of the rich edit.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/image_animator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/emotion_render.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ole_object_position.cpp)
