# web.cmake -- the settings of the web build (cmake/System.cmake says what each one is), made
# with the toolchain file cmake/emscripten.cmake, which has what concerns the compiler
# (Debian's emscripten, the libraries of scripts/web-deps.sh, Node.js for what the build runs);
# cmake/Web.cmake has the emscripten settings of its programs.
# The game is a page (dist/web/): its program in WebAssembly on the shader path over WebGL 2,
# its data in the page's data file; the other programs run under Node.js. No tests or
# benchmarks: their support starts windows and sound servers of the build machine.
set(VELMORA_SYSTEM_FOLDERS web)
set(VELMORA_TESTS OFF)
set(VELMORA_BENCH OFF)
include(${CMAKE_CURRENT_LIST_DIR}/../Web.cmake)

# A program of the web has no file of its own to start from: its data is in its working folder.
set(VELMORA_INSTALLED_DATA "")
set(VELMORA_BUILD_TREE_WHEN_PRESENT ON)
set(VELMORA_MISSING_DATA_ADVICE "")
# The page's zip (dist/web/Package.cmake).
set(VELMORA_PACKAGE_FILE ${PROJECT_SOURCE_DIR}/dist/web/Package.cmake)

# The asset generator runs natively: the build makes it for the build machine too, in native/
# (a build of this tree for Linux that makes nothing else), and the generator the hook is
# handed, the web build's own, is left aside. It draws the logo with the machine's fonts, as the
# Linux build's does.
include(ExternalProject)
set(VELMORA_NATIVE_BUILD ${PROJECT_BINARY_DIR}/native)
ExternalProject_Add(
  native_assetgen
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${VELMORA_NATIVE_BUILD}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${VELMORA_NATIVE_BUILD} --target velmora-assetgen
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)
set(VELMORA_NATIVE_ASSETGEN_RUN ${PROJECT_BINARY_DIR}/native-assetgen.sh)
file(CONFIGURE OUTPUT ${VELMORA_NATIVE_ASSETGEN_RUN} CONTENT [[#!/bin/sh
# Runs the native asset generator in place of the web build's (the first argument).
shift
exec "@VELMORA_NATIVE_BUILD@/tools/assetgen/velmora-assetgen" "$@"
]] @ONLY)
set(VELMORA_ASSETGEN_RUN sh ${VELMORA_NATIVE_ASSETGEN_RUN})
set(VELMORA_ASSETGEN_ARGS "")
set(VELMORA_ASSETGEN_OUTPUTS "")
set(VELMORA_ASSETS_DEPEND native_assetgen web_fonts)
set(VELMORA_BUILD_FONTS_CONF "")
set(VELMORA_SYSTEM_TEST_PACKAGES "")

# The game's fonts in the fonts folder of its data, with the configuration that makes Liberation
# Sans "Arial" in the page.
velmora_game_fonts(web_fonts ${PROJECT_SOURCE_DIR}/dist/web/fonts.conf "The web build")

# The headless check reads the programs' links, which the tests do (none here yet): a web
# program links its libraries statically and opens none at run time.
set(VELMORA_LIBRARY_FILE_REGEX "/lib([A-Za-z0-9_]+)\\.a$")
set(VELMORA_LIBRARIES_SHARED FALSE)
set(VELMORA_RUNTIME_LIBRARIES "")
set(VELMORA_WINDOW_SIDE_LOADED "")
set(VELMORA_LIBRARY_PATTERN "(@names@)")
set(VELMORA_LIST_LINKED "")
set(VELMORA_TRACE_LOADED "")
set(VELMORA_LOADED_LINE "")

function(velmora_system_packages)
endfunction()

# velmora_system_target(<target>): every program but the game is one the build runs under
# Node.js (velmora_web_node_program, cmake/Web.cmake); the game is the page's
# (velmora_web_page_program).
function(velmora_system_target target)
  get_target_property(type ${target} TYPE)
  get_target_property(page ${target} VELMORA_WEB_PAGE)
  if(type STREQUAL "EXECUTABLE" AND NOT page)
    velmora_web_node_program(${target})
  endif()
endfunction()

# velmora_system_game(<target>): the page's program, with the asset folder as its data, and the
# page itself beside it (index.html).
function(velmora_system_game target)
  set_target_properties(${target} PROPERTIES VELMORA_WEB_PAGE ON)
  add_dependencies(${target} assets)
  velmora_web_page_program(${target} ${PROJECT_BINARY_DIR}/assets)
  configure_file(${PROJECT_SOURCE_DIR}/dist/web/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html COPYONLY)
endfunction()
