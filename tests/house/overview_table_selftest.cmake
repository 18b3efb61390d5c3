# Runs overview_table.cmake on overview_fixture.md and checks that it fails naming exactly the
# table's two faults (a row out of the order, a row short of a link), and nothing else.
#   cmake -DHERE=<tests/house> -P this
execute_process(
  COMMAND ${CMAKE_COMMAND} -DOVERVIEW=${HERE}/overview_fixture.md
          "-DLINKS=platform/=;tests/platform/=platform;foundation/=platform;link/=platform,foundation"
          -P ${HERE}/overview_table.cmake
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a table that differs from its links:\n${out}")
endif()
foreach(line "the rows name \"platform link foundation\", the library order with a CMakeLists.txt \"platform foundation link\""
             "link/ links \"platform, foundation\" in CMake, the table says \"platform\"")
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report \"${line}\":\n${out}")
  endif()
endforeach()
foreach(right "foundation/ links" "platform/ links" "model" "no table")
  string(FIND "${out}" "${right}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check refused what is right (${right}):\n${out}")
  endif()
endforeach()
