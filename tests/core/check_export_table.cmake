cmake_policy(SET CMP0057 NEW)
# Checks the DLL's export table (only GetVazUIPlugin, ordinal 1) and its
# imports (system DLLs and our stand-ins only; no mingw runtime DLL).
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()

string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]+\\[[^\n]*\n)*)" _ "${dump}")
set(exports "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${exports}")
list(LENGTH entries n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected exactly one export, found ${n}:\n${exports}")
endif()
if(NOT exports MATCHES "\\[ *0\\] GetVazUIPlugin\n")
  message(FATAL_ERROR "the one exported name is not GetVazUIPlugin:\n${exports}")
endif()
# The name's ordinal: the base plus its slot in the address table.
if(NOT dump MATCHES "Ordinal Base 1\n[ \t]+\\[ +0\\] \\+base\\[ +1\\] [0-9a-f]+ Export RVA\n\n")
  message(FATAL_ERROR "the export is not ordinal 1 (or there are more):\n${dump}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
set(allowed kernel32.dll user32.dll gdi32.dll gdiplus.dll ole32.dll oleaut32.dll comctl32.dll
    comdlg32.dll shell32.dll shlwapi.dll advapi32.dll msimg32.dll winmm.dll msvcrt.dll
    riched20.dll xmllite.dll imm32.dll vuruzo.dll dazuve.dll)
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" low)
  if(NOT low IN_LIST allowed)
    message(FATAL_ERROR "unexpected import ${dll}")
  endif()
  message(STATUS "imports ${dll}")
endforeach()
