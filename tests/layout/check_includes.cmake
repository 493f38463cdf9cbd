# SPDX-License-Identifier: GPL-2.0-or-later
# The game modules stand on the services alone: each #include in game/ board/ score/ sound/ names
# a service header (platform/services/), a header of one of the four modules, or a standard
# header that neither reaches files nor the time of day. Every other line is named, and the check
# fails. Usage: cmake -DROOT=<source folder> -P check_includes.cmake

# The standard headers that compute and nothing more: no streams on files, no clock, no threads,
# no randomness of the machine's own, no environment, no exit behind the checks' back.
set(allowed_standard
  algorithm any array bit bitset cctype cfloat charconv cinttypes climits cmath compare complex
  concepts cstddef cstdint cstring deque exception format forward_list functional
  initializer_list iterator limits list map memory numbers numeric optional queue ranges ratio
  set source_location span sstream stack stdexcept string string_view tuple type_traits typeinfo
  unordered_map unordered_set utility valarray variant vector version)
set(modules game board score sound)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P check_includes.cmake")
endif()

set(offences "")
set(files_read 0)
foreach(module ${modules})
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${module}/*.h ${ROOT}/${module}/*.cpp)
  list(SORT sources)
  foreach(source ${sources})
    math(EXPR files_read "${files_read} + 1")
    get_filename_component(folder ${source} DIRECTORY)
    file(STRINGS ${ROOT}/${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include")
        continue()
      endif()
      set(fine FALSE)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
        list(FIND allowed_standard "${CMAKE_MATCH_1}" at)
        if(at GREATER -1)
          set(fine TRUE)
        endif()
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(header "${CMAKE_MATCH_1}")
        if(header MATCHES "^platform/services/[a-z_0-9]+\\.h$")
          set(fine TRUE)
        elseif(header MATCHES "^(game|board|score|sound)/[a-z_0-9]+\\.h$" AND EXISTS ${ROOT}/${header})
          set(fine TRUE)
        elseif(header MATCHES "^[a-z_0-9]+\\.h$" AND EXISTS ${ROOT}/${folder}/${header})
          set(fine TRUE)
        endif()
      endif()
      if(NOT fine)
        string(STRIP "${line}" line)
        string(APPEND offences "${source}:${number}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(files_read EQUAL 0)
  message(FATAL_ERROR "no sources of the game modules under ${ROOT}")
endif()
if(offences)
  message("A game module includes what only the platform may: use platform/services instead.\n"
    "${offences}")
  message(FATAL_ERROR "includes outside the game modules' rule")
endif()
message(STATUS "${files_read} files of the game modules include only what they may")
