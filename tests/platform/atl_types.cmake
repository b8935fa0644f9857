# atl_types tests: the ATL-like value types (CComBSTR, CComPtr, CComVariant,
# CString, COleDateTime, CSimpleArray) and the run-time COM support.
add_wine_test(atl_types_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/atl_types_test.cpp
  LIBS atl_layer)
