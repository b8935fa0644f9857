# System import libraries that mingw-w64 does not ship, made from short .def files.
function(add_def_import_library name def dll)
  set(out ${CMAKE_BINARY_DIR}/lib/lib${name}.a)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_DLLTOOL} -d ${def} -D ${dll} -l ${out} -k
    DEPENDS ${def} VERBATIM)
  add_custom_target(${name}_implib DEPENDS ${out})
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${out})
  add_dependencies(${name} ${name}_implib)
endfunction()

add_def_import_library(xmllite ${CMAKE_SOURCE_DIR}/cmake/xmllite.def xmllite.dll)
