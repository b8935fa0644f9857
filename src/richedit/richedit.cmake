# The rich edit component's further sources.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/rich_edit_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rich_edit_pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vuz_markup.cpp)
