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

# The search input and the hot-key edit: properties, painting, the inner
# edit's openings and commits (focus moves), a paste (the clipboard) and a
# combination typed with SendInput (the keyboard of the one display).
add_wine_test(text_input_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/search_input_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hot_key_test.cpp
  LIBS duredudi_objs
  PROPERTIES RESOURCE_LOCK "desktop;clipboard")
# The search input's background is the default theme's.
add_dependencies(text_input_tests default_theme)
