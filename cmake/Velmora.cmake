# Helpers shared by the module, test and benchmark folders.
include(${CMAKE_CURRENT_LIST_DIR}/Checks.cmake)

# The system the build is for. What differs between systems lives in the platform layer, in a
# subfolder named for the system (platform/window/posix/, platform/window/windows/): a module
# compiles its own files and those of its system's subfolder.
set(VELMORA_SYSTEMS posix windows)
if(WIN32)
  set(VELMORA_SYSTEM windows)
else()
  set(VELMORA_SYSTEM posix)
endif()

# velmora_module(<target> [DEPS <targets or libraries>...])
# One static library from every .cpp in the calling folder and in its subfolder of the system
# the build is for (VELMORA_SYSTEM). Includes are written from the repository root
# ("engine/types/qxTypes.h").
function(velmora_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${VELMORA_SYSTEM}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# velmora_add_subfolders([EXCEPT <folder>...])
# Adds every folder below the calling folder, in name order. A folder without a CMakeLists.txt
# fails the configuration, naming it, unless EXCEPT names it (a folder the loop leaves alone).
function(velmora_add_subfolders)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT dirs)
  foreach(dir ${dirs})
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir} OR dir IN_LIST ARG_EXCEPT)
      continue()
    endif()
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "${path} has no CMakeLists.txt: every folder here builds one part of the project")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# velmora_test(<target> [HEADLESS] [PICTURES] SOURCES <files>... LIBS <targets>...)
# A GoogleTest executable registered with CTest, one CTest entry per test case. Test folders list
# their sources (no globbing); a .cpp file that no target lists fails the configuration
# (velmora_check_tree).
# ENV takes one NAME=value for the test's environment. HEADLESS: the program links nothing of
# the platform layer (tests of the simulation, which must run without a window). PICTURES: the
# program writes pictures for docs/dev into VELMORA_TEST_PICTURES; its tests carry the label
# "pictures", which scripts/update-doc-pictures.sh runs.
function(velmora_test name)
  cmake_parse_arguments(ARG "HEADLESS;PICTURES" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  velmora_test_main(${name} ${ARG_HEADLESS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  # Tests write only under the build folder: their files in a fresh folder of their own below
  # test-scratch/ (MakeScratchFolder, tests/support/TestSystem.h), pictures for a person to look
  # at in VELMORA_TEST_PICTURES (scripts/update-doc-pictures.sh copies them into docs/dev).
  target_compile_definitions(${name} PRIVATE VELMORA_TEST_PICTURES="${PROJECT_BINARY_DIR}/test-pictures")
  # The test main (tests/support) picks SDL's test drivers (UseTestDrivers: offscreen video and
  # dummy audio on Linux); ENV adds one more variable for the whole program.
  set(properties "")
  if(ARG_ENV)
    list(APPEND properties ENVIRONMENT "${ARG_ENV}")
  endif()
  if(ARG_PICTURES)
    list(APPEND properties LABELS pictures)
  endif()
  # Listing a program's tests may wait for Wine to start, in the Windows build.
  if(properties)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()

# velmora_linux_only_test(<name> <why>)
# In the Windows build, a test that is Linux's alone by nature (an X11 helper, the Debian package,
# a Wayland compositor) in the place of the test named <name>: CTest lists it and reports it as
# not run (Disabled), so a Windows run counts what it left out. The Linux build adds the test
# itself, in the other branch of the same if(WIN32).
function(velmora_linux_only_test name why)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "Linux only: ${why}")
  set_tests_properties(${name} PROPERTIES DISABLED TRUE LABELS linux-only)
endfunction()

# velmora_test_main(<target> <headless>)
# Adds the shared test main (tests/support) and GoogleTest to a test program. A headless main
# leaves out the platform layer's leak-check support, which loads the GL driver.
function(velmora_test_main name headless)
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE GTest::gtest velmora_test_system)
  target_compile_definitions(${name} PRIVATE VELMORA_BUILD_DIR="${PROJECT_BINARY_DIR}")
  if(headless)
    target_compile_definitions(${name} PRIVATE VELMORA_TEST_HEADLESS)
  else()
    target_link_libraries(${name} PRIVATE velmora_platform_window)
  endif()
endfunction()

# The window, GL, font and picture side, which the simulation and its tests must not reach: the
# one list of it. Link targets (checked on link lines by velmora_assert_headless, and their
# imported shared libraries on the built programs by tests/game/links_headless.sh)...
set(VELMORA_WINDOW_SIDE_TARGETS
    PkgConfig::SDL2 PkgConfig::FONTS PNG::PNG JPEG::JPEG qx_graph qx_gl qx_extra_gl
    velmora_platform_window velmora_platform_canvas velmora_platform_audio velmora_platform)
# ...and the shared libraries that side opens at run time instead of linking them: the GL
# driver (engine/gl/GLTable.cpp) and SDL2's X11 video driver.
set(VELMORA_WINDOW_SIDE_LOADED libGL libGLU libGLX libEGL libOpenGL libX11)

# velmora_window_side_pattern(<variable>)
# Sets <variable> to an extended regular expression that matches the file name of every shared
# library of the window side: those of the imported targets above, and the run-time ones. In
# the Windows build, where those libraries are linked statically, the DLLs of the system they
# import (velmora_windows_side_pattern, cmake/Windows.cmake).
function(velmora_window_side_pattern out)
  if(WIN32)
    velmora_windows_side_pattern(pattern)
    set(${out} "${pattern}" PARENT_SCOPE)
    return()
  endif()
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
      # "/usr/lib/x86_64-linux-gnu/libpng.so" names libpng; targets such as ZLIB::ZLIB are skipped.
      if(file MATCHES "/(lib[A-Za-z0-9_+-]+)[^/]*\\.so[^/]*$")
        list(APPEND found ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${item} names no shared library (${files}): the headless check cannot see it")
    endif()
    list(APPEND names ${found})
  endforeach()
  list(REMOVE_DUPLICATES names)
  string(JOIN "|" pattern ${names})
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
      if(NOT TARGET ${item})
        continue()
      endif()
      get_target_property(type ${item} TYPE)
      set(deps "")
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(direct ${item} LINK_LIBRARIES)
        if(direct)
          list(APPEND deps ${direct})
        endif()
      endif()
      get_target_property(iface ${item} INTERFACE_LINK_LIBRARIES)
      if(iface)
        list(APPEND deps ${iface})
      endif()
      foreach(dep ${deps})
        # $<LINK_ONLY:x> and similar wrappers name the library inside.
        string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" dep "${dep}")
        list(APPEND queue ${dep})
      endforeach()
    endwhile()
  endforeach()
endfunction()

# velmora_bench(<target> SOURCES <files>... LIBS <targets>...)
function(velmora_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE VELMORA_BUILD_DIR="${PROJECT_BINARY_DIR}")
endfunction()

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/Windows.cmake)
endif()

# Third-party libraries, found once for the whole tree.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
if(WIN32)
  velmora_windows_plain_sdl()
endif()
pkg_check_modules(FONTS REQUIRED IMPORTED_TARGET GLOBAL fontconfig freetype2)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET GLOBAL libopenmpt)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET GLOBAL sndfile)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Threads REQUIRED)
