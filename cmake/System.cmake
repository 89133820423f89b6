# System.cmake -- the one place the build chooses the system it is for: VELMORA_SYSTEM, the
# lower-case CMAKE_SYSTEM_NAME (linux, windows; a toolchain file may set it for a system CMake
# names otherwise), and that system's settings file, cmake/systems/<system>.cmake. No other
# file of the build names a system: what differs is a setting of that file, and the code that
# differs is in the system folders it lists.
#
# A settings file sets (each may be empty where the system has nothing to say):
#   VELMORA_SYSTEM_FOLDERS   the system folders its build compiles, on one line of their own:
#                            posix/ (what any POSIX system has), linux/, windows/... A platform
#                            part, tests/support and the test folders keep a system's code in
#                            subfolders of these names; velmora_module compiles the listed ones.
#   VELMORA_INSTALLED_DATA   where an installed game finds its data, from its program's folder
#                            ("|" between the places, in the order they are looked at)
#   VELMORA_BUILD_TREE_WHEN_PRESENT  the build tree's data folders are candidates (and named
#                            when none holds the data) only where they exist: its players
#                            have no build tree
#   VELMORA_MISSING_DATA_ADVICE  the line after the folders of the "cannot find its data" text
#   VELMORA_PACKAGE_FILE     the file of dist/ that makes its packages
#   VELMORA_ASSETGEN_RUN     what runs the asset generator (the generator itself when empty),
#   VELMORA_ASSETGEN_ARGS    more arguments and the files they make (VELMORA_ASSETGEN_OUTPUTS),
#   VELMORA_ASSETS_DEPEND    and the targets the asset folder needs besides the generator
#   VELMORA_BUILD_FONTS_CONF the fontconfig file the build's own programs read, when not the
#                            machine's
#   VELMORA_SYSTEM_TEST_PACKAGES  the packages (find_package) the tests of its folders need
#   VELMORA_WINDOW_SIDE      OFF where the build makes the headless programs alone (the simulation,
#                            its data-folder search, velmora-sim): the window side's libraries are
#                            not looked for, its folders not read, and there are no tests or
#                            benchmarks (their support links the window side); ON when not set
#   and the settings of the headless check (cmake/Headless.cmake says what they mean).
# and defines three functions, called by the build:
#   velmora_system_packages()        once the third-party libraries are found (cmake/Packages.cmake)
#   velmora_system_target(<target>)  for every target of the tree that compiles
#                                    (velmora_finish_targets)
#   velmora_system_game(<target>)    for the game's program (app/CMakeLists.txt)
if(NOT VELMORA_SYSTEM)
  string(TOLOWER "${CMAKE_SYSTEM_NAME}" system)
  set(VELMORA_SYSTEM "${system}" CACHE STRING "The system the build is for (cmake/systems/<system>.cmake)")
  unset(system)
endif()
set(VELMORA_SYSTEM_SETTINGS ${CMAKE_CURRENT_LIST_DIR}/systems/${VELMORA_SYSTEM}.cmake)
if(NOT EXISTS ${VELMORA_SYSTEM_SETTINGS})
  message(FATAL_ERROR "No settings for the system \"${VELMORA_SYSTEM}\" (CMAKE_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}): "
                      "add cmake/systems/${VELMORA_SYSTEM}.cmake (cmake/System.cmake says what it sets)")
endif()
include(${VELMORA_SYSTEM_SETTINGS})
if(NOT DEFINED VELMORA_WINDOW_SIDE)
  set(VELMORA_WINDOW_SIDE ON)
endif()
if(NOT VELMORA_WINDOW_SIDE)
  set(VELMORA_TESTS OFF)
  set(VELMORA_BENCH OFF)
endif()
# For scripts that read the build's system from CMakeCache.txt (scripts/tidy.sh).
set(VELMORA_SYSTEM_FOLDERS ${VELMORA_SYSTEM_FOLDERS} CACHE INTERNAL "The system folders the build compiles")

# Every system folder name of every settings file: a subfolder of that name that is not this
# build's is another system's, compiled by its own build (the tree check leaves it alone).
set(VELMORA_ALL_SYSTEM_FOLDERS "")
file(GLOB settings_files ${CMAKE_CURRENT_LIST_DIR}/systems/*.cmake)
foreach(settings_file ${settings_files})
  file(STRINGS ${settings_file} line REGEX "^set\\(VELMORA_SYSTEM_FOLDERS [a-z0-9_ ]+\\)$")
  if(NOT line)
    message(FATAL_ERROR "${settings_file} names no system folders on a line of its own: "
                        "set(VELMORA_SYSTEM_FOLDERS <folder>...)")
  endif()
  string(REGEX REPLACE "^set\\(VELMORA_SYSTEM_FOLDERS (.*)\\)$" "\\1" folders "${line}")
  separate_arguments(folders)
  list(APPEND VELMORA_ALL_SYSTEM_FOLDERS ${folders})
endforeach()
list(REMOVE_DUPLICATES VELMORA_ALL_SYSTEM_FOLDERS)
unset(settings_files)
unset(settings_file)
unset(line)
unset(folders)

# velmora_system_files(<variable> <file>...)
# Sets <variable> to each <file> as the system folders of the calling folder hold it (the first
# of VELMORA_SYSTEM_FOLDERS that has it): "TestSystem.cpp" is posix/TestSystem.cpp on Linux.
# Fails naming a file that none of them holds.
function(velmora_system_files out)
  set(found "")
  foreach(name ${ARGN})
    set(path "")
    foreach(folder ${VELMORA_SYSTEM_FOLDERS})
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${name})
        set(path ${folder}/${name})
        break()
      endif()
    endforeach()
    if(NOT path)
      file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
      string(JOIN "/, " folders ${VELMORA_SYSTEM_FOLDERS})
      message(FATAL_ERROR "${here}/: none of the ${VELMORA_SYSTEM} build's folders (${folders}/) holds ${name}")
    endif()
    list(APPEND found ${path})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# velmora_finish_targets(): the system's settings for every target of the tree that compiles
# (velmora_system_target), called once every folder is configured.
function(velmora_finish_targets)
  velmora_configured_dirs(${PROJECT_SOURCE_DIR} dirs)
  foreach(dir ${dirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
        velmora_system_target(${target})
      endif()
    endforeach()
  endforeach()
endfunction()
