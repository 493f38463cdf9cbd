# SPDX-License-Identifier: GPL-2.0-or-later
# The include check on a module that breaks its rule: it fails, and names exactly the lines that
# break it. Usage: cmake -DCHECK=check_includes.cmake -DROOT=<a folder with such a module> -P ...
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -P ${CHECK}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a module that includes <chrono> and SDL:\n${output}")
endif()
set(expected
  "game/rules.cpp:7: #include <chrono>"
  "game/rules.cpp:9: #  include  <SDL.h>"
  "game/rules.cpp:10: #include <fstream>  // the table's file"
  "game/rules.cpp:11: #include <cstdio>"
  "game/rules.cpp:13: #include \"board/no_such_module_header.h\""
  "game/rules.cpp:14: #include \"platform/devices/window/open_window.h\""
  "game/rules.cpp:16: #include \"platform/state/screen.h\"")
string(REGEX MATCHALL "game/[^\n]*" named "${output}")
if(NOT named STREQUAL expected)
  string(REPLACE ";" "\n" expected "${expected}")
  string(REPLACE ";" "\n" named "${named}")
  message(FATAL_ERROR "the check should name\n${expected}\nand named\n${named}")
endif()
