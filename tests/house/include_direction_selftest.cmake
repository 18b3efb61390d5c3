# Runs include_direction.cmake on the small tree in include_fixture/ and checks that it fails
# naming exactly the includes that break the rules there, and nothing else. Its links leave
# foundation/ out of link/'s, so that an include earlier in the order is still refused where no
# link reaches it.
#   cmake -DHERE=<tests/house> -P this
set(fixture ${HERE}/include_fixture)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${fixture} "-DORDER=platform;foundation;link;model;app;scpi"
          -DRULES=${fixture}/include_rules.txt
          "-DLINKS=platform/=;foundation/=platform;link/=platform;model/=link;app/=model;scpi/=app;tests/foundation/=foundation"
          -P ${HERE}/include_direction.cmake
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the rules:\n${out}")
endif()
set(expected
  "foundation/upward.h: #include \"model/scan_range.h\": model/ comes after foundation/"
  "platform/fpga/emulator/module.cpp: #include \"foundation/crc32.h\": not allowed"
  "platform/fpga/emulator/module.cpp: #include \"platform/event_loop.h\": not allowed"
  "platform/fpga/emulator/module.cpp: #include <sys/mman.h>: only C\\+\\+ standard headers"
  "tests/foundation/ini_test.cpp: #include \"link/device.h\": link/ comes after foundation/"
  "tests/foundation/ini_test.cpp: #include \"nowhere/thing.h\": \"nowhere/\" is no folder"
  "app/window.cpp: #include \"scpi/server.h\": scpi/ comes after app/"
  "link/transport.cpp: #include \"foundation/crc32.h\": link/ does not link foundation/"
  "8 include\\(s\\) against the library order")
foreach(line IN LISTS expected)
  if(NOT out MATCHES "${line}")
    message(FATAL_ERROR "the check did not report \"${line}\":\n${out}")
  endif()
endforeach()
foreach(allowed "fast_ini" "support/temp_dir" "local_fixture" "complex.h" "build_info" "QtCore" "nifpga.h"
                "own.h" "<vector>" "app/main.cpp" "model/ok.cpp"
                "app/frame.cpp" "tcp_socket" "transport.cpp: #include \"link/")
  string(REPLACE "." "\\." allowed "${allowed}")
  if(out MATCHES "${allowed}")
    message(FATAL_ERROR "the check refused an allowed include (${allowed}):\n${out}")
  endif()
endforeach()
