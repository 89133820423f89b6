# web.cmake -- the settings of the web build (cmake/System.cmake says what each one is), made
# with the toolchain file cmake/emscripten.cmake, which has what concerns the compiler
# (Debian's emscripten, the libraries of scripts/web-deps.sh, Node.js for what the build runs);
# cmake/Web.cmake has the emscripten settings of its programs.
# This build makes the headless programs alone, velmora-sim for Node.js; the window side (the
# game and its page, with the window-side libraries built for the web) is not built yet.
set(VELMORA_SYSTEM_FOLDERS posix web)
set(VELMORA_WINDOW_SIDE OFF)
include(${CMAKE_CURRENT_LIST_DIR}/../Web.cmake)

# A program of the web has no file of its own to start from: its data is in its working folder.
set(VELMORA_INSTALLED_DATA "")
set(VELMORA_BUILD_TREE_WHEN_PRESENT ON)
set(VELMORA_MISSING_DATA_ADVICE "")
# No packages yet (the page's zip comes with the game).
set(VELMORA_PACKAGE_FILE "")

# The asset generator is a program of the build machine, run natively, when the window side
# comes: these say nothing yet.
set(VELMORA_ASSETGEN_RUN "")
set(VELMORA_ASSETGEN_ARGS "")
set(VELMORA_ASSETGEN_OUTPUTS "")
set(VELMORA_ASSETS_DEPEND "")
set(VELMORA_BUILD_FONTS_CONF "")
set(VELMORA_SYSTEM_TEST_PACKAGES "")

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

# velmora_system_target(<target>): every program is, for now, one the build runs under Node.js
# (velmora_web_node_program, cmake/Web.cmake).
function(velmora_system_target target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    velmora_web_node_program(${target})
  endif()
endfunction()

function(velmora_system_game target)
  message(FATAL_ERROR "The web build makes no game yet (VELMORA_WINDOW_SIDE is OFF)")
endfunction()
