# The popup-menu helper, the paint-DC helper and the drag-image window.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/popup_menu_helper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paint_dc_helper.cpp)
