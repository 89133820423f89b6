# Package.cmake -- the Windows packages (scripts/windows.sh): an installer made with NSIS and a
# portable zip, both velmora-<version>-windows-x86_64. Included by dist/CMakeLists.txt.
#
# Both hold one folder: velmora.exe with the game's data beside it (data, textures, objects,
# sounds, its fonts and their configuration, the icon), the licence, and the licences of the
# libraries the program carries. The installer puts it under Program Files for every user of
# the machine, with a Start-menu entry and an uninstaller listed among the system's programs.

install(TARGETS velmora RUNTIME DESTINATION .)
# The asset folder as the game reads it, without the build's hidden stamp files.
install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/ DESTINATION . REGEX "/[.][^/]*$" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/COPYING DESTINATION . RENAME COPYING.txt)
# The libraries linked into velmora.exe (scripts/windows-deps.sh keeps each one's Debian
# copyright file), the MinGW-w64 runtime and zlib linked in from the cross tools' packages
# (winpthreads' licence asks for its notice in every copy), and the font it ships.
install(DIRECTORY ${VELMORA_WINDOWS_DEPS}/share/licenses/ DESTINATION licenses PATTERN googletest EXCLUDE)
foreach(package mingw-w64-x86-64-dev libz-mingw-w64 fonts-liberation)
  install(FILES /usr/share/doc/${package}/copyright DESTINATION licenses/${package})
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
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN velmora.exe)
# The addresses the packager gave (none by default: the entries are left out).
set(CPACK_NSIS_URL_INFO_ABOUT ${VELMORA_HOMEPAGE})
set(CPACK_NSIS_HELP_LINK ${VELMORA_BUGTRACKER})
# A 64-bit installer, like the program: it runs wherever the game does (64-bit Windows, and
# Wine without its 32-bit half).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
# The template's uninstaller deletes its own key under the vendor's (after these commands) and
# leaves the vendor's key, empty: both go here, the vendor's only when nothing else is in it.
set(vendor_key "Software\\\\${CPACK_PACKAGE_VENDOR}")
string(JOIN "\n" CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
  "DeleteRegKey SHCTX \\\"${vendor_key}\\\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\\\""
  "DeleteRegKey /ifempty SHCTX \\\"${vendor_key}\\\"")
