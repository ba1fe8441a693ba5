# Lists the dynamic symbols that LIBRARIES define and fails on any global name of ours that does not
# carry a platform or library prefix (ZEB..., QEL...): a function or variable of the global
# namespace, or the outermost namespace or class of a nested name. Names of the standard library and
# the special symbols (vtables, type information, guards, thunks, operators) are left alone.
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND ${NM} -D --defined-only ${library}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${library}: ${err}")
  endif()
  string(REPLACE "\n" ";" lines "${out}")
  set(count 0)
  set(unprefixed)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[0-9a-fA-F]* *[A-Za-z] (.+)$")
      continue()
    endif()
    set(symbol "${CMAKE_MATCH_1}")
    math(EXPR count "${count} + 1")
    set(name "")
    if(NOT symbol MATCHES "^_Z")
      set(name "${symbol}") # unmangled: a global variable or a C function
    elseif(symbol MATCHES "^_ZN[rVKO]*([0-9]+)(.*)$")
      string(SUBSTRING "${CMAKE_MATCH_2}" 0 ${CMAKE_MATCH_1} name) # outermost part of a nested name
    elseif(symbol MATCHES "^_Z([0-9]+)(.*)$")
      string(SUBSTRING "${CMAKE_MATCH_2}" 0 ${CMAKE_MATCH_1} name) # global function or variable
    endif()
    if(name AND NOT name MATCHES "^(ZEB|QEL)" AND NOT name MATCHES "^__gnu_cxx$")
      list(APPEND unprefixed "${symbol}")
    endif()
  endforeach()
  get_filename_component(file ${library} NAME)
  message(STATUS "${file}: ${count} exported symbols")
  if(unprefixed)
    list(JOIN unprefixed "\n  " text)
    message(FATAL_ERROR "${file} exports names without a prefix:\n  ${text}")
  endif()
endforeach()
