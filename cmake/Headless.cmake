# Headless.cmake -- the window, GL, font and picture side, which the simulation and its tests
# must not reach: the one list of it, and the checks that they do not. Link targets (checked on
# link lines by velmora_assert_headless, and their libraries on the built programs by
# tests/game/links_headless.sh)...
set(VELMORA_WINDOW_SIDE_TARGETS
    PkgConfig::SDL2 PkgConfig::FONTS PNG::PNG JPEG::JPEG qx_graph qx_gl qx_extra_gl
    velmora_platform_window velmora_platform_canvas velmora_platform_audio)
# ...and the libraries that side opens at run time instead of linking them: the system's
# settings name them (VELMORA_WINDOW_SIDE_LOADED), with how the check sees the others:
#   VELMORA_LIBRARY_FILE_REGEX  a regular expression on a file an imported target links, whose
#                               first group is the name of a library the check looks for
#   VELMORA_LIBRARIES_SHARED    TRUE when the window side's libraries are shared ones: every
#                               imported target must then name one
#   VELMORA_RUNTIME_LIBRARIES   names every program links, which are not the window side's
#   VELMORA_LIBRARY_PATTERN     the extended regular expression of a library's file name, with
#                               @names@ where the names go ("a|b")
#   VELMORA_LIST_LINKED         the command that lists a program's libraries (program last)
#   VELMORA_TRACE_LOADED        the command prefix that runs a program with a trace of the
#                               libraries it loads, on standard error, one a line, each line
#                               opening with the id of the process or thread and a colon...
#   VELMORA_LOADED_LINE         ...and the lines that say a library was loaded hold this

# velmora_window_side_pattern(<variable>)
# Sets <variable> to an extended regular expression that matches the file name of every library
# of the window side: those of the imported targets above, and the run-time ones.
function(velmora_window_side_pattern out)
  set(names ${VELMORA_WINDOW_SIDE_LOADED})
  foreach(item ${VELMORA_WINDOW_SIDE_TARGETS})
    get_target_property(imported ${item} IMPORTED)
    if(NOT imported)
      continue()
    endif()
    get_target_property(type ${item} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(files ${item} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(files ${item} LOCATION)
    endif()
    set(found "")
    foreach(file ${files})
      # Targets such as ZLIB::ZLIB match no file name and are skipped.
      if(file MATCHES "${VELMORA_LIBRARY_FILE_REGEX}")
        set(library ${CMAKE_MATCH_1})
        string(TOLOWER ${library} lower)
        if(NOT lower IN_LIST VELMORA_RUNTIME_LIBRARIES)
          list(APPEND found ${library})
        endif()
      endif()
    endforeach()
    if(NOT found AND VELMORA_LIBRARIES_SHARED)
      message(FATAL_ERROR "${item} names no shared library (${files}): the headless check cannot see it")
    endif()
    list(APPEND names ${found})
  endforeach()
  list(REMOVE_DUPLICATES names)
  string(JOIN "|" joined ${names})
  string(REPLACE "@names@" "${joined}" pattern "${VELMORA_LIBRARY_PATTERN}")
  set(${out} "${pattern}" PARENT_SCOPE)
endfunction()
# velmora_assert_headless(<target>...)
# Fails the configuration when a target reaches, through its link dependencies, a library of
# the window, GL, font or picture side. The simulation and its tests must not.
function(velmora_assert_headless)
  set(forbidden ${VELMORA_WINDOW_SIDE_TARGETS})
  foreach(root ${ARGN})
    set(queue ${root})
    set(seen "")
    while(queue)
      list(POP_FRONT queue item)
      if(item IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${item})
      if(item IN_LIST forbidden)
        message(FATAL_ERROR "${root} must run without a window, but links ${item}")
      endif()
      if(TARGET ${item})
        velmora_link_items(${item} deps)
        list(APPEND queue ${deps})
      endif()
    endwhile()
  endforeach()
endfunction()
