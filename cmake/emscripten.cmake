# emscripten.cmake -- the toolchain file of the web build: WebAssembly programs from Debian's
# emscripten, linked statically against the libraries that scripts/web-deps.sh builds into
# VELMORA_WEB_DEPS, the programs the build runs run under Node.js. It presets the system,
# "web" (cmake/systems/web.cmake has the project's own web settings; cmake/Web.cmake the
# emscripten settings of its programs).
#
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake \
#         -DVELMORA_WEB_DEPS=build-web/deps/prefix
# (scripts/web.sh does this.)
set(VELMORA_SYSTEM web CACHE STRING "The system the build is for (cmake/systems/<system>.cmake)")

# Node.js 20's own fetch makes the generated loader ask for the .wasm file by URL, which fails
# for a file on disk: without it the loader reads the file. What emcmake would choose instead
# also makes every try_run of a library's build fail.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# emcc's optimising link runs JavaScript passes under Node.js, which need Debian's acorn module.
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The prefix of the libraries built for the web: given on the configure line or in the
# environment, and handed on to CMake's own test projects.
if(NOT VELMORA_WEB_DEPS AND DEFINED ENV{VELMORA_WEB_DEPS})
  set(VELMORA_WEB_DEPS "$ENV{VELMORA_WEB_DEPS}")
endif()
if(NOT VELMORA_WEB_DEPS)
  message(FATAL_ERROR "The web build needs VELMORA_WEB_DEPS, the prefix scripts/web-deps.sh fills")
endif()
get_filename_component(VELMORA_WEB_DEPS "${VELMORA_WEB_DEPS}" ABSOLUTE)
set(ENV{VELMORA_WEB_DEPS} "${VELMORA_WEB_DEPS}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMORA_WEB_DEPS)
list(APPEND CMAKE_FIND_ROOT_PATH "${VELMORA_WEB_DEPS}")

# pkg-config reads only the .pc files of the prefix, with their private libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${VELMORA_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)
