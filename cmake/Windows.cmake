# Windows.cmake -- what the Windows build (cmake/mingw-w64-x86_64.cmake) adds to the one
# CMakeLists.txt: the C runtime's settings, SDL without its own main, the UTF-8 code page of
# every program, and Wine for what the build runs. The game's resources and the packages are in
# dist/windows/.

# M_PI and the other constants of <cmath>; MinGW's own printf family, which formats numbers as
# glibc does (the simulator's printout is the same on both systems); <windows.h> without the
# min and max macros and the rarely used parts.
add_compile_definitions(_USE_MATH_DEFINES __USE_MINGW_ANSI_STDIO=1 NOMINMAX WIN32_LEAN_AND_MEAN
                        _WIN32_WINNT=0x0A00)

# Static archives only, never a DLL's import library (MinGW's zlib comes as both): what
# pkg-config names is found as a .a file.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# velmora_windows_plain_sdl(): SDL as a plain library, called once PkgConfig::SDL2 is found: the
# program's own main runs (no SDL2main, whose WinMain would call it), and only the game is a
# program of the window subsystem (app/CMakeLists.txt); the tests and tools keep their console.
function(velmora_windows_plain_sdl)
  foreach(property INTERFACE_LINK_LIBRARIES INTERFACE_LINK_OPTIONS INTERFACE_COMPILE_OPTIONS)
    get_target_property(items PkgConfig::SDL2 ${property})
    if(items)
      list(FILTER items EXCLUDE REGEX "SDL2main|^-mwindows$|^-Dmain=SDL_main$")
      set_target_properties(PkgConfig::SDL2 PROPERTIES ${property} "${items}")
    endif()
  endforeach()
  set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS SDL_MAIN_HANDLED)
endfunction()

# Every program runs with UTF-8 as its code page (platform/system/windows/Utf8CodePage.rc): its
# manifest is compiled once and linked into each.
set(VELMORA_CODEPAGE_OBJECT ${PROJECT_BINARY_DIR}/Utf8CodePage.res.o)
execute_process(
  COMMAND ${CMAKE_RC_COMPILER} -O coff -I ${PROJECT_SOURCE_DIR}/platform/system/windows
          ${PROJECT_SOURCE_DIR}/platform/system/windows/Utf8CodePage.rc ${VELMORA_CODEPAGE_OBJECT}
  RESULT_VARIABLE rc_status ERROR_VARIABLE rc_error)
if(NOT rc_status EQUAL 0)
  message(FATAL_ERROR "The code page manifest does not compile: ${rc_error}")
endif()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/platform/system/windows/Utf8CodePage.rc
             ${PROJECT_SOURCE_DIR}/platform/system/windows/Utf8CodePage.manifest)
string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " \"${VELMORA_CODEPAGE_OBJECT}\"")
string(APPEND CMAKE_C_STANDARD_LIBRARIES " \"${VELMORA_CODEPAGE_OBJECT}\"")

# What the build runs of its own programs (the asset generator, the tests) runs under Wine, in a
# Wine prefix of the build tree.
set(VELMORA_WINEPREFIX ${PROJECT_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/lib/wine-run.sh ${VELMORA_WINEPREFIX})

# The asset generator draws the logo with a font of the machine it runs on (DejaVu Sans Bold on
# Debian), as the Linux build's does: its fontconfig reads the build machine's font folder, and
# so draws the same logo. The paths start at the root: Wine finds them on drive Z:, where the
# build runs, and Wine's own fontconfig, which reads the same variable, finds them as they are.
set(VELMORA_BUILD_FONTS_CONF ${PROJECT_BINARY_DIR}/fontconfig/fonts.conf)
file(CONFIGURE OUTPUT ${VELMORA_BUILD_FONTS_CONF} CONTENT [[<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <cachedir>@PROJECT_BINARY_DIR@/fontconfig/cache</cachedir>
</fontconfig>
]] @ONLY)
set(VELMORA_ASSETGEN_RUN ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${VELMORA_BUILD_FONTS_CONF}
    ${CMAKE_CROSSCOMPILING_EMULATOR})

# velmora_windows_resources(<target>): the game's icon (the asset generator writes it,
# tools/assetgen/CMakeLists.txt) and its version, as resources of the program.
set(VELMORA_WINDOWS_ICON ${PROJECT_BINARY_DIR}/velmora.ico)
function(velmora_windows_resources target)
  set(VELMORA_ICON_FILE ${VELMORA_WINDOWS_ICON})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/dist/windows/velmora.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${VELMORA_WINDOWS_ICON})
  add_dependencies(${target} assets)
endfunction()

# velmora_windows_side_pattern(<variable>): for the headless check (tests/game), an extended
# regular expression matching the DLL names of the window side: the system DLLs whose import
# libraries its static libraries bring (user32, gdi32, winmm... for SDL), and the GL libraries
# it opens at run time. The C runtime's and kernel32, which every program imports, are not, nor
# zlib's static archive.
function(velmora_windows_side_pattern out)
  set(names opengl32 glu32)
  set(runtime m mingw32 mingwex moldname msvcrt kernel32 uuid pthread winpthread z)
  foreach(item ${VELMORA_WINDOW_SIDE_TARGETS})
    get_target_property(imported ${item} IMPORTED)
    if(NOT imported)
      continue()
    endif()
    get_target_property(files ${item} INTERFACE_LINK_LIBRARIES)
    foreach(file ${files})
      if(file MATCHES "^/usr/${VELMORA_MINGW_TRIPLE}/lib/lib([A-Za-z0-9_]+)\\.a$")
        string(TOLOWER ${CMAKE_MATCH_1} name)
        if(NOT name IN_LIST runtime)
          list(APPEND names ${name})
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES names)
  string(JOIN "|" pattern ${names})
  set(${out} "(^|[^A-Za-z0-9_])(${pattern})\\.dll" PARENT_SCOPE)
endfunction()

# The game's fonts on Windows, in the fonts folder of its data (the package takes the asset
# folder as it is): Liberation Sans, which "Arial" is on Linux, from the build machine's
# fonts-liberation, and the configuration that makes it "Arial" there too (dist/windows/fonts.conf).
find_file(VELMORA_LIBERATION_SANS LiberationSans-Regular.ttf
          PATHS /usr/share/fonts/truetype/liberation NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VELMORA_LIBERATION_SANS)
  message(FATAL_ERROR "The Windows build ships Liberation Sans: install fonts-liberation")
endif()
set(VELMORA_FONTS_DIR ${PROJECT_BINARY_DIR}/assets/fonts)
add_custom_command(
  OUTPUT ${VELMORA_FONTS_DIR}/fonts.conf ${VELMORA_FONTS_DIR}/LiberationSans-Regular.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_FONTS_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/dist/windows/fonts.conf ${VELMORA_LIBERATION_SANS}
          ${VELMORA_FONTS_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/dist/windows/fonts.conf ${VELMORA_LIBERATION_SANS}
  COMMENT "Copying the game's fonts into ${VELMORA_FONTS_DIR}"
  VERBATIM)
add_custom_target(windows_fonts ALL DEPENDS ${VELMORA_FONTS_DIR}/fonts.conf
                                            ${VELMORA_FONTS_DIR}/LiberationSans-Regular.ttf)
