# Build.cmake -- the helpers the module, test and benchmark folders build with.

# velmora_module(<target> [DEPS <targets or libraries>...])
# One static library from every .cpp in the calling folder and in its system folders the build
# compiles (VELMORA_SYSTEM_FOLDERS, cmake/System.cmake). Includes are written from the
# repository root ("engine/types/qxTypes.h").
function(velmora_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${VELMORA_SYSTEM_FOLDERS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# velmora_add_subfolders([EXCEPT <folder>...])
# Adds every folder below the calling folder, in name order. A folder without a CMakeLists.txt
# fails the configuration, naming it, unless EXCEPT names it (a folder the loop leaves alone).
# System folders (linux/, windows/...) are no parts of their own: their files belong to the
# folder above.
function(velmora_add_subfolders)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT dirs)
  foreach(dir ${dirs})
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir} OR dir IN_LIST ARG_EXCEPT
       OR dir IN_LIST VELMORA_ALL_SYSTEM_FOLDERS)
      continue()
    endif()
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "${path} has no CMakeLists.txt: every folder here builds one part of the project")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# velmora_test(<target> [HEADLESS] [PICTURES] [SHADERS <group> | ONLY_WITH_SHADERS <group>]
#              SOURCES <files>... LIBS <targets>... [ENV <NAME=value>])
# A GoogleTest executable registered with CTest, one CTest entry per test case. Test folders list
# their sources (no globbing); a .cpp file that no target lists fails the configuration
# (velmora_check_tree).
# ENV takes one NAME=value for the test's environment. HEADLESS: the program links nothing of
# the platform layer (tests of the simulation, which must run without a window). PICTURES: the
# program writes pictures for docs/dev into VELMORA_TEST_PICTURES; its tests carry the label
# "pictures", which scripts/update-doc-pictures.sh runs. SHADERS: the program draws on a real GL
# context, and its tests run on the shader path too when VELMORA_SHADER_TESTS switches <group> on
# (velmora_shader_run). ONLY_WITH_SHADERS: the program draws on both paths itself; it is built
# always, its tests registered only when VELMORA_SHADER_TESTS switches <group> on.
function(velmora_test name)
  cmake_parse_arguments(ARG "HEADLESS;PICTURES" "SHADERS;ONLY_WITH_SHADERS" "SOURCES;LIBS;ENV" ${ARGN})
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
  if(properties)
    list(PREPEND properties PROPERTIES)
  endif()
  if(ARG_ONLY_WITH_SHADERS)
    velmora_shader_tests_on(${ARG_ONLY_WITH_SHADERS} wanted)
    if(NOT wanted)
      return()
    endif()
  endif()
  # Listing a program's tests may wait for an emulator to start (Wine, in the Windows build).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} ${properties})
  velmora_shader_run(${name} "${ARG_SHADERS}" "${ARG_ENV}")
endfunction()

# velmora_shader_tests_on(<group> <variable>)
# Sets <variable> true when VELMORA_SHADER_TESTS switches the drawing test group <group> on: ON
# (every group), or a list that names it; false for an empty group.
function(velmora_shader_tests_on group variable)
  set(switched FALSE)
  if(group AND VELMORA_SHADER_TESTS AND (VELMORA_SHADER_TESTS STREQUAL "ON" OR group IN_LIST VELMORA_SHADER_TESTS))
    set(switched TRUE)
  endif()
  set(${variable} ${switched} PARENT_SCOPE)
endfunction()

# velmora_shader_run(<target> <group> <env>)
# A program of drawing tests in group <group> (SHADERS of velmora_test) runs its tests once more
# on the shader path when VELMORA_SHADER_TESTS is ON or lists the group: each as "<test>.shaders",
# with the program's ENV <env> and VELMORA_RENDERER=shaders (which the test fixtures read,
# tests/support/GLTestSupport.h), labelled shaders alone: their pictures go to a folder of their
# own (PathPictureFolder), never into docs/dev. Nothing for an empty group.
function(velmora_shader_run name group env)
  velmora_shader_tests_on("${group}" wanted)
  if(NOT wanted)
    return()
  endif()
  set(properties ENVIRONMENT_MODIFICATION VELMORA_RENDERER=set:shaders LABELS shaders)
  if(env)
    list(APPEND properties ENVIRONMENT "${env}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_SUFFIX .shaders
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES ${properties})
endfunction()

# velmora_not_built_test(<name> <folder> <why>)
# In a build that does not compile the system folder <folder> (linux/: an X11 helper, the Debian
# package, a Wayland compositor), a test of that folder in the place of the test named <name>:
# CTest lists it and reports it as not run (Disabled, label "<folder>-only"), so such a run
# counts what it left out. A build that compiles <folder> adds the test itself, in the other
# branch of the same if(<folder> IN_LIST VELMORA_SYSTEM_FOLDERS).
function(velmora_not_built_test name folder why)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "Only where ${folder}/ is built: ${why}")
  set_tests_properties(${name} PROPERTIES DISABLED TRUE LABELS ${folder}-only)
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

# velmora_bench(<target> SOURCES <files>... LIBS <targets>...)
function(velmora_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE VELMORA_BUILD_DIR="${PROJECT_BINARY_DIR}")
endfunction()

# velmora_game_fonts(<target> <fonts.conf> <build name>): the target that puts the game's own
# fonts into the fonts folder of its data, for a system whose fontconfig knows no fonts of the
# machine's: Liberation Sans, which "Arial" is on Linux, from the build machine's
# fonts-liberation, and <fonts.conf>, the configuration that makes it "Arial" there.
function(velmora_game_fonts target conf build)
  find_file(VELMORA_LIBERATION_SANS LiberationSans-Regular.ttf
            PATHS /usr/share/fonts/truetype/liberation NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT VELMORA_LIBERATION_SANS)
    message(FATAL_ERROR "${build} ships Liberation Sans: install fonts-liberation")
  endif()
  set(fonts ${PROJECT_BINARY_DIR}/assets/fonts)
  add_custom_command(
    OUTPUT ${fonts}/fonts.conf ${fonts}/LiberationSans-Regular.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
    COMMAND ${CMAKE_COMMAND} -E copy ${conf} ${VELMORA_LIBERATION_SANS} ${fonts}
    DEPENDS ${conf} ${VELMORA_LIBERATION_SANS}
    COMMENT "Copying the game's fonts into ${fonts}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${fonts}/fonts.conf ${fonts}/LiberationSans-Regular.ttf)
endfunction()
