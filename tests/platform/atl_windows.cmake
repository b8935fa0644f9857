# atl_windows tests: the window layer (CWindow, CWindowImpl, message maps).
# A second module links the layer too, to show that modules stay apart.
add_library(atl_windows_test_module SHARED ${CMAKE_CURRENT_LIST_DIR}/atl_windows_test_module.cpp)
target_link_libraries(atl_windows_test_module PRIVATE atl_layer)

add_wine_test(atl_windows_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/atl_windows_test.cpp LIBS atl_layer)
add_dependencies(atl_windows_tests atl_windows_test_module)
