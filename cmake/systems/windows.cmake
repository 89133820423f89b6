# windows.cmake -- the settings of the Windows build (cmake/System.cmake says what each one is),
# made with the toolchain file cmake/mingw-w64-x86_64.cmake, which has what concerns the
# compiler (the cross tools, static libraries, MinGW's headers, Wine for what the build runs):
# SDL without its own main, the UTF-8 code page of every program, the game's resources, its
# fonts. The game's resources and the packages are in dist/windows/.
set(VELMORA_SYSTEM_FOLDERS desktop windows)

# The data folders beside velmora.exe; a velmora.exe without them was copied out of its folder.
set(VELMORA_INSTALLED_DATA ".")
set(VELMORA_BUILD_TREE_WHEN_PRESENT ON)
set(VELMORA_MISSING_DATA_ADVICE
    "Unpack the whole zip and start velmora.exe in the unpacked folder, or reinstall Velmora.")
set(VELMORA_PACKAGE_FILE ${PROJECT_SOURCE_DIR}/dist/windows/Package.cmake)

# velmora_system_packages(): SDL as a plain library, once PkgConfig::SDL2 is found: the
# program's own main runs (no SDL2main, whose WinMain would call it), and only the game is a
# program of the window subsystem (velmora_system_game); the tests and tools keep their console.
function(velmora_system_packages)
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
# manifest is compiled once and linked into each (velmora_system_target).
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

# velmora_system_target(<target>): M_PI and the other constants of <cmath>; MinGW's own printf
# family, which formats numbers as glibc does (the simulator's printout is the same on both
# systems); <windows.h> without the min and max macros and the rarely used parts. And the code
# page, in every program but one with a manifest of its own (the property VELMORA_OWN_MANIFEST).
function(velmora_system_target target)
  target_compile_definitions(${target} PRIVATE _USE_MATH_DEFINES __USE_MINGW_ANSI_STDIO=1 NOMINMAX
                             WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)
  get_target_property(type ${target} TYPE)
  get_target_property(own_manifest ${target} VELMORA_OWN_MANIFEST)
  if(type STREQUAL "EXECUTABLE" AND NOT own_manifest)
    target_link_libraries(${target} PRIVATE ${VELMORA_CODEPAGE_OBJECT})
  endif()
endfunction()

# The asset generator runs under Wine (the toolchain's CMAKE_CROSSCOMPILING_EMULATOR) and draws
# the logo with a font of the machine it runs on (DejaVu Sans Bold on Debian), as the Linux
# build's does: its fontconfig reads the build machine's font folder, and so draws the same
# logo. The paths start at the root: Wine finds them on drive Z:, where the build runs, and
# Wine's own fontconfig, which reads the same variable, finds them as they are.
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
# The generator also writes the game's icon as the program's .ico file (velmora_system_game).
set(VELMORA_WINDOWS_ICON ${PROJECT_BINARY_DIR}/velmora.ico)
set(VELMORA_ASSETGEN_ARGS --windows-icon ${VELMORA_WINDOWS_ICON})
set(VELMORA_ASSETGEN_OUTPUTS ${VELMORA_WINDOWS_ICON})
set(VELMORA_ASSETS_DEPEND windows_fonts)
set(VELMORA_SYSTEM_TEST_PACKAGES "")

# velmora_system_game(<target>): a program of the window subsystem (no console window of its
# own), with the game's icon (the asset generator writes it) and its version as resources; and
# beside it velmora.com (the target velmora_console), the console program a command prompt runs
# for "velmora", which runs the game and waits for it (dist/windows/ConsoleCompanion.cpp).
function(velmora_system_game target)
  add_executable(velmora_console ${PROJECT_SOURCE_DIR}/dist/windows/ConsoleCompanion.cpp)
  set_target_properties(velmora_console PROPERTIES OUTPUT_NAME ${target} SUFFIX .com)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  set(VELMORA_ICON_FILE ${VELMORA_WINDOWS_ICON})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/dist/windows/velmora.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${VELMORA_WINDOWS_ICON})
  add_dependencies(${target} assets)
endfunction()

# The headless check: the window side's libraries are linked statically, so the check reads
# the system DLLs a program imports (objdump) and those Wine loads into its process: the DLLs
# whose import libraries the window side's static libraries bring (user32, gdi32, winmm... for
# SDL), and the GL libraries it opens at run time. The C runtime's and kernel32, which every
# program imports, are not, nor zlib's static archive.
set(VELMORA_LIBRARY_FILE_REGEX "^/usr/${VELMORA_MINGW_TRIPLE}/lib/lib([A-Za-z0-9_]+)\\.a$")
set(VELMORA_LIBRARIES_SHARED FALSE)
set(VELMORA_RUNTIME_LIBRARIES m mingw32 mingwex moldname msvcrt kernel32 uuid pthread winpthread z)
set(VELMORA_WINDOW_SIDE_LOADED opengl32 glu32)
set(VELMORA_LIBRARY_PATTERN "(^|[^A-Za-z0-9_])(@names@)\\.dll")
set(VELMORA_LIST_LINKED ${CMAKE_OBJDUMP} -p)
set(VELMORA_TRACE_LOADED env WINEDEBUG=+loaddll ${CMAKE_CROSSCOMPILING_EMULATOR})
set(VELMORA_LOADED_LINE "Loaded")

# The game's fonts on Windows, in the fonts folder of its data (the package takes the asset
# folder as it is), with the configuration that makes Liberation Sans "Arial" there too.
velmora_game_fonts(windows_fonts ${PROJECT_SOURCE_DIR}/dist/windows/fonts.conf "The Windows build")
