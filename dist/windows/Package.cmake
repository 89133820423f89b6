# Package.cmake -- the Windows packages (scripts/windows.sh): an installer made with NSIS and a
# portable zip, both velmora-<version>-windows-x86_64. Included by dist/CMakeLists.txt.
#
# Both hold one folder: velmora.exe and velmora.com (which a command prompt runs for "velmora")
# with the game's data beside them (data, textures, objects, sounds, its fonts and their
# configuration), a README.txt for the player, the licence, and the licences of the libraries
# the program carries, each a .txt file. The installer puts it under Program Files for every
# user of the machine, with a Start-menu entry and an uninstaller listed among the system's
# programs ("Velmora uninstaller.exe", NSIS's), and Uninstall.exe, which runs that one and
# returns once the folder is gone.

install(TARGETS velmora velmora_console RUNTIME DESTINATION .)
# Uninstall.exe, which runs the installer's uninstaller and waits until the folder is gone
# (WaitingUninstaller.cpp): the installer's alone (CPACK_NSIS_EXTRA_INSTALL_COMMANDS), not the
# zip's.
add_executable(velmora_uninstall ${CMAKE_CURRENT_LIST_DIR}/WaitingUninstaller.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/WaitingUninstaller.rc)
set_target_properties(velmora_uninstall PROPERTIES OUTPUT_NAME Uninstall WIN32_EXECUTABLE ON VELMORA_OWN_MANIFEST ON
                      RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/dist)
target_link_options(velmora_uninstall PRIVATE -municode)
target_link_libraries(velmora_uninstall PRIVATE shell32)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/WaitingUninstaller.rc APPEND PROPERTY OBJECT_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/WaitingUninstaller.manifest)
# The asset folder as the game reads it, without the build's hidden stamp files and the icon
# theme's folder (a Linux desktop's: the window takes its icon from velmora.exe's resource).
install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/ DESTINATION . REGEX "/[.][^/]*$" EXCLUDE
        REGEX "/assets/icons$" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/COPYING DESTINATION . RENAME COPYING.txt)
# The player's README (dist/windows/README.txt), with the line ends of Windows' own editors.
file(READ ${CMAKE_CURRENT_LIST_DIR}/README.txt readme)
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE ${PROJECT_BINARY_DIR}/dist/README.txt "${readme}")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/README.txt)
install(FILES ${PROJECT_BINARY_DIR}/dist/README.txt DESTINATION .)
# The libraries linked into velmora.exe (scripts/windows-deps.sh keeps each one's Debian
# copyright file), the MinGW-w64 runtime and zlib linked in from the cross tools' packages
# (winpthreads' licence asks for its notice in every copy), and the font it ships; a file
# without an extension gets .txt, which Windows opens as text.
# velmora_windows_licence(<file> <folder/name>): <file> as licenses/<folder/name>, .txt added
# when the name has no extension.
function(velmora_windows_licence file licence)
  get_filename_component(folder ${licence} DIRECTORY)
  get_filename_component(name ${licence} NAME)
  if(NOT name MATCHES "[.]")
    string(APPEND name .txt)
  endif()
  install(FILES ${file} DESTINATION licenses/${folder} RENAME ${name})
endfunction()
set(deps_licences ${VELMORA_WINDOWS_DEPS}/share/licenses)
file(GLOB_RECURSE licences RELATIVE ${deps_licences} ${deps_licences}/*)
foreach(licence ${licences})
  if(NOT licence MATCHES "^googletest/")
    velmora_windows_licence(${deps_licences}/${licence} ${licence})
  endif()
endforeach()
foreach(package mingw-w64-x86-64-dev libz-mingw-w64 fonts-liberation)
  velmora_windows_licence(/usr/share/doc/${package}/copyright ${package}/copyright)
endforeach()

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_FILE_NAME velmora-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Velmora)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Velmora)
# The zip unpacks into a folder of that name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

# NSIS: for every user (the template asks for administrator rights and installs for all users
# when it has them), under the 64-bit Program Files, one Start-menu entry "Velmora" with the
# program's icon, and the uninstaller in the system's list of programs with that icon too.
set(CPACK_NSIS_PACKAGE_NAME Velmora)
set(CPACK_NSIS_DISPLAY_NAME Velmora)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_PACKAGE_EXECUTABLES velmora Velmora)
set(CPACK_NSIS_INSTALLED_ICON_NAME velmora.exe)
set(CPACK_NSIS_MUI_ICON ${VELMORA_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${VELMORA_WINDOWS_ICON})
# No "Run Velmora" on the finish page: the installer runs with administrator rights, and so
# would the game it started.
# The addresses the packager gave (none by default: the entries are left out).
set(CPACK_NSIS_URL_INFO_ABOUT ${VELMORA_HOMEPAGE})
set(CPACK_NSIS_HELP_LINK ${VELMORA_BUGTRACKER})
# A 64-bit installer, like the program: it runs wherever the game does (64-bit Windows, and
# Wine without its 32-bit half). Installer.nsh: the folder of the last install remembered, the GPL shown with Next, the
# uninstall entry's size and folder, and the uninstaller's check that the game is closed.
set(installer_nsh ${CMAKE_CURRENT_LIST_DIR}/Installer.nsh)
string(JOIN "\n" CPACK_NSIS_DEFINES "Target amd64-unicode" "!include \\\"${installer_nsh}\\\"")
# An earlier install is removed by Installer.nsh (wherever it is, before the files are
# written), not by the template's .onInit, which runs before the folder is chosen.
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "!insertmacro VelmoraRemoveEarlierInstall")
# NSIS's uninstaller is "Velmora uninstaller.exe" (the programs' list and the Start menu run it);
# Uninstall.exe beside it waits for it.
set(CPACK_NSIS_UNINSTALL_NAME "Velmora uninstaller")
string(JOIN "\n" CPACK_NSIS_EXTRA_INSTALL_COMMANDS
  "SetOutPath \\\"$INSTDIR\\\""
  "File \\\"${PROJECT_BINARY_DIR}/dist/Uninstall.exe\\\""
  "!insertmacro VelmoraWriteUninstallEntry")
# The template's uninstaller deletes its own key under the vendor's (after these commands) and
# leaves the vendor's key, empty: both go here, the vendor's only when nothing else is in it.
set(vendor_key "Software\\\\${CPACK_PACKAGE_VENDOR}")
string(JOIN "\n" CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
  "!insertmacro VelmoraUninstallWhenClosed"
  "Delete \\\"$INSTDIR\\\\Uninstall.exe\\\""
  "DeleteRegKey SHCTX \\\"${vendor_key}\\\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\\\""
  "DeleteRegKey /ifempty SHCTX \\\"${vendor_key}\\\"")
