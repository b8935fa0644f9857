# The scroll menus' further sources.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/scroll_menu_item_list.cpp)
