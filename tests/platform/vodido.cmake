# vodido.dll (logging module stand-in) tests: the module is loaded at run
# time, never linked.
add_wine_test(vodido_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/vodido/vodido_test.cpp
  LIBS vodido_headers)
add_dependencies(vodido_tests vodido)
