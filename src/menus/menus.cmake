# The menus and scroll menus.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cool_menu_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layered_menu_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_menu_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_menu_item_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_item_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_item_selector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_style_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scroll_menu_item_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simple_scroll_menu_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simple_scroll_menu_component_ex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/split_menu_item_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transparent_menu_component.cpp)
