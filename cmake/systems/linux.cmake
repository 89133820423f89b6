# linux.cmake -- the settings of the Linux build (cmake/System.cmake says what each one is).
# Programs for the machine's own Debian: shared libraries, the Debian package.
set(VELMORA_SYSTEM_FOLDERS posix desktop linux)

# share/velmora from bin/ (a CMake install under any prefix), then the Debian package's
# share/games/velmora from games/.
include(GNUInstallDirs)
file(RELATIVE_PATH VELMORA_INSTALLED_DATA ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/velmora)
string(APPEND VELMORA_INSTALLED_DATA "|../share/games/velmora")
set(VELMORA_PACKAGE_FILE ${PROJECT_SOURCE_DIR}/dist/Debian.cmake)
# A start without data names every folder it looked in, the build tree's too.
set(VELMORA_BUILD_TREE_WHEN_PRESENT OFF)
set(VELMORA_MISSING_DATA_ADVICE "")

# The build runs its own programs as they are, with the machine's fonts.
set(VELMORA_ASSETGEN_RUN "")
set(VELMORA_ASSETGEN_ARGS "")
set(VELMORA_ASSETGEN_OUTPUTS "")
set(VELMORA_ASSETS_DEPEND "")
set(VELMORA_BUILD_FONTS_CONF "")
# The X11 helpers of the real-window tests (tests/app/linux/).
set(VELMORA_SYSTEM_TEST_PACKAGES X11)

# The headless check: the window side's shared libraries by their file names ("libpng" of
# /usr/lib/x86_64-linux-gnu/libpng.so), which every imported target of that side must name;
# and those the GL table (engine/gl/GLTable.cpp) and SDL2's X11 video driver open at run time.
set(VELMORA_LIBRARY_FILE_REGEX "/(lib[A-Za-z0-9_+-]+)[^/]*\\.so[^/]*$")
set(VELMORA_LIBRARIES_SHARED TRUE)
set(VELMORA_RUNTIME_LIBRARIES "")
set(VELMORA_WINDOW_SIDE_LOADED libGL libGLU libGLX libEGL libOpenGL libX11)
set(VELMORA_LIBRARY_PATTERN "(@names@)")
# A program's libraries as the dynamic loader resolves them, and its trace of those it starts.
set(VELMORA_LIST_LINKED ldd)
set(VELMORA_TRACE_LOADED env LD_DEBUG=libs)
set(VELMORA_LOADED_LINE "calling init")

function(velmora_system_packages)
endfunction()

function(velmora_system_target target)
endfunction()

# Hardened linking (relocations read-only and bound at start), and the install: the program,
# the asset folder as the game reads it (without the build's hidden stamp files) and the icon
# tree it also holds, which goes to share/icons.
function(velmora_system_game target)
  target_link_options(${target} PRIVATE -Wl,-z,relro,-z,now)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora
          PATTERN icons EXCLUDE REGEX "/[.][^/]*$" EXCLUDE)
  install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endfunction()
