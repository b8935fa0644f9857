# The image animator, the emoticon control and the object-position resolver.
add_wine_test(richedit_animator_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/image_animator_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/emotion_render_test.cpp
  LIBS duredudi_objs)
