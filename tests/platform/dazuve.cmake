# DaZuve.dll (core library stand-in) tests
add_wine_test(dazuve_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dazuve/core_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dazuve/perf_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dazuve/rich_edit_holder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dazuve/strings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dazuve/xml_test.cpp
  LIBS DaZuve)
