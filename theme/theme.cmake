# The default theme, built into <bin>/theme/default: the files of
# theme/default (skin.ini, XML) copied, the images drawn by generate_theme.py.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(DEFAULT_THEME_DIR ${CMAKE_BINARY_DIR}/bin/theme/default)
file(GLOB_RECURSE DEFAULT_THEME_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/default/*)
set(DEFAULT_THEME_STAMP ${CMAKE_BINARY_DIR}/theme/default_theme.stamp)
add_custom_command(OUTPUT ${DEFAULT_THEME_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_LIST_DIR}/default ${DEFAULT_THEME_DIR}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/generate_theme.py ${DEFAULT_THEME_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${DEFAULT_THEME_STAMP}
  DEPENDS ${DEFAULT_THEME_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/generate_theme.py
  COMMENT "Drawing the default theme"
  VERBATIM)
# The version folder of the test programs and the gallery (their own
# folder) holds one short sound in "sound\".
set(DEFAULT_SOUND ${CMAKE_BINARY_DIR}/bin/sound/remind.wav)
add_custom_command(OUTPUT ${DEFAULT_SOUND}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/generate_sound.py ${DEFAULT_SOUND}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/generate_sound.py
  COMMENT "Writing the test host's sound"
  VERBATIM)
add_custom_target(default_theme ALL DEPENDS ${DEFAULT_THEME_STAMP} ${DEFAULT_SOUND})
