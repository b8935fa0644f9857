# Parameter-bag accessors, component helpers, UI core and menu stack.
add_wine_test(core_bag_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bag/xparam_access_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bag/ui_helpers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bag/ui_core_test.cpp
  LIBS duredudi_objs)
