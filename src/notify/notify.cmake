# The tooltips, reminders and the shake effect.
target_sources(duredudi_objs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/common_tooltip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common_tooltip_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common_tooltip_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/remind_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/remind_component_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reminder_component.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reminder_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shake_component.cpp)
