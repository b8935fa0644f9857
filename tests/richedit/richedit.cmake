# The rich edit component: creation, properties, commands, messages.
add_wine_test(richedit_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/rich_edit_component_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rich_edit_creation_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rich_edit_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rich_edit_pictures_test.cpp
  LIBS duredudi_objs)
# The rich edit's markup: writer, reader, plain text, commands 453/455/462.
target_sources(richedit_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/vuz_markup_test.cpp)

# The image animator, the emoticon control and the object-position resolver.
add_wine_test(richedit_animator_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/image_animator_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/emotion_render_test.cpp
  LIBS duredudi_objs)

# The rich edit's clipboard, paste and drop: every test uses the display's
# one clipboard.
add_wine_test(richedit_clipboard_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/rich_edit_clipboard_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK clipboard)
