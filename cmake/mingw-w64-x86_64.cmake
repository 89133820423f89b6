# mingw-w64-x86_64.cmake -- the toolchain file of the Windows build: 64-bit Windows programs from
# Debian's MinGW-w64 (GCC with POSIX threads), linked statically, against the libraries that
# scripts/windows-deps.sh cross-builds into VELMORA_WINDOWS_DEPS, the programs run under Wine
# (cmake/systems/windows.cmake has the project's own Windows settings: the resources, the
# fonts, the package).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DVELMORA_WINDOWS_DEPS=build-windows/deps/prefix
# (scripts/windows.sh does this.)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELMORA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELMORA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELMORA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VELMORA_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${VELMORA_MINGW_TRIPLE}-gcc-ar-posix)
set(CMAKE_RANLIB ${VELMORA_MINGW_TRIPLE}-gcc-ranlib-posix)

# The prefix of the cross-built libraries: given on the configure line or in the environment,
# and handed on to CMake's own test projects.
if(NOT VELMORA_WINDOWS_DEPS AND DEFINED ENV{VELMORA_WINDOWS_DEPS})
  set(VELMORA_WINDOWS_DEPS "$ENV{VELMORA_WINDOWS_DEPS}")
endif()
if(NOT VELMORA_WINDOWS_DEPS)
  message(FATAL_ERROR "The Windows build needs VELMORA_WINDOWS_DEPS, the prefix scripts/windows-deps.sh fills")
endif()
get_filename_component(VELMORA_WINDOWS_DEPS "${VELMORA_WINDOWS_DEPS}" ABSOLUTE)
set(ENV{VELMORA_WINDOWS_DEPS} "${VELMORA_WINDOWS_DEPS}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMORA_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH "${VELMORA_WINDOWS_DEPS}" /usr/${VELMORA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives only, never a DLL's import library (MinGW's zlib comes as both): what
# pkg-config and the find modules name is found as a .a file. CMake's platform file for MinGW
# sets the suffixes after this file is read, so its own override file sets them again.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-static.cmake)

# pkg-config reads only the cross-built .pc files (and MinGW's zlib), with their private
# libraries: everything is linked statically.
set(ENV{PKG_CONFIG_LIBDIR} "${VELMORA_WINDOWS_DEPS}/lib/pkgconfig:/usr/${VELMORA_MINGW_TRIPLE}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)

# One self-contained program: the C and C++ runtimes and the thread library go into it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# What the build runs of its own programs (the asset generator, the tests) runs under Wine, in a
# Wine prefix of the build tree.
get_filename_component(VELMORA_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/wine-run.sh ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMORA_WINE_RUN} ${CMAKE_BINARY_DIR}/wine)

