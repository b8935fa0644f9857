# The rich edit component's further sources.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/rich_edit_commands.cpp)
