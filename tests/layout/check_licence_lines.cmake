# SPDX-License-Identifier: GPL-2.0-or-later
# Every source file says its licence in its first lines, so a file copied out of the tree keeps
# its terms with it. Usage: cmake -DROOT=<source tree> -P check_licence_lines.cmake
set(missing "")
foreach(folder board fuzz game hosts platform score sound tests tools web bench)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false
    "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.js"
    "${ROOT}/${folder}/*.mjs" "${ROOT}/${folder}/*.py" "${ROOT}/${folder}/CMakeLists.txt")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" head LIMIT_COUNT 3)
    if(NOT head MATCHES "SPDX-License-Identifier: ")
      file(RELATIVE_PATH name "${ROOT}" "${source}")
      string(APPEND missing "\n  ${name}")
    endif()
  endforeach()
endforeach()
if(missing)
  message(FATAL_ERROR "no SPDX-License-Identifier line in the first three lines of:${missing}")
endif()
