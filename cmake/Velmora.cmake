# Helpers shared by the module, test and benchmark folders.

# velmora_module(<target> [DEPS <targets or libraries>...])
# One static library from every .cpp in the calling folder. Includes are written from the
# repository root ("engine/types/qxTypes.h").
function(velmora_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# velmora_test(<target> SOURCES <files>... LIBS <targets>...)
# A GoogleTest executable registered with CTest, one CTest entry per test case.
# ENV takes one NAME=value for the test's environment.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} velmora_platform_window GTest::gtest)
  target_compile_definitions(${name} PRIVATE VELMORA_BUILD_DIR="${PROJECT_BINARY_DIR}"
                                               VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # The test main (tests/support) picks SDL's offscreen video and dummy audio drivers; ENV adds
  # one more variable for the whole program.
  if(ARG_ENV)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "${ARG_ENV}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()

# velmora_bench(<target> SOURCES <files>... LIBS <targets>...)
function(velmora_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE VELMORA_BUILD_DIR="${PROJECT_BINARY_DIR}"
                                               VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# Third-party libraries, found once for the whole tree.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
pkg_check_modules(FONTS REQUIRED IMPORTED_TARGET GLOBAL fontconfig freetype2)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET GLOBAL libopenmpt)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET GLOBAL sndfile)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Threads REQUIRED)
