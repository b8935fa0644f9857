# The application-centre box: registration, properties and commands, layout,
# painting, blinking, the wheel, the tooltips, clicks, hover, the thumb,
# deleting and the menu command's shortcut move (app_box_tests); the drop
# target's hit test of screen points, the drag reorder, the animated
# shortcut move and the context menu move the cursor or show topmost
# windows, so they hold the desktop (app_box_desktop_tests).
add_wine_test(app_box_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/app_box_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app_box_paint_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app_box_input_test.cpp
  LIBS duredudi_objs)

add_wine_test(app_box_desktop_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/app_box_hit_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app_box_drag_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)

# The trade-management control's resources and items, driven alone with a
# memory DC and a window whose parent records the click notification.
add_wine_test(trade_management_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/trade_management_resources_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/trade_management_objects_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/trade_management_items_test.cpp
  LIBS duredudi_objs)

# The trade-management control: registration, creation and the commands
# (trade_management_ctrl_tests); clicks, scrolling, the tooltip and painting
# drive the pointer with the cursor in step (trade_management_ctrl_desktop_tests).
add_wine_test(trade_management_ctrl_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/trade_management_ctrl_commands_test.cpp
  LIBS duredudi_objs)

add_wine_test(trade_management_ctrl_desktop_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/trade_management_ctrl_window_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK desktop)
