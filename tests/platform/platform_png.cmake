# platform_png: captures into 32-bit DIBs (the PNG writing is driven through
# the capture helpers' own tests in support/).
add_wine_test(platform_png_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dib_capture_test.cpp
  LIBS platform_png)
