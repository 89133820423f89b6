# Debian.cmake -- the Linux desktop files (menu entry, metainfo, manual page, copyright and
# changelog) and the Debian package's settings; included by dist/CMakeLists.txt.

# Debian wants the manual page and the changelog compressed, without a time stamp.
configure_file(velmora.6.in ${CMAKE_CURRENT_BINARY_DIR}/velmora.6 @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/velmora.6.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  COMMAND sh -c "gzip -9nc velmora.6 > velmora.6.gz && gzip -9nc changelog > changelog.gz"
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/velmora.6 ${CMAKE_CURRENT_BINARY_DIR}/changelog
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  VERBATIM)
add_custom_target(dist_files ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/velmora.6.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)

install(FILES velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/io.github.velmora.velmora.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/velmora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# Shared libraries the program links come from dpkg-shlibdeps. It opens libGL and libGLU itself
# at run time, and its default font "Arial" is Liberation Sans through fontconfig.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libglu1-mesa | libglu1, fonts-liberation")
# The window system's message box (start-up errors) draws with the X core fonts; on Wayland
# the window has a title bar and a close button only through a libdecor plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-base, libdecor-0-plugin-1-cairo")
# Debian's games layout, made from the staged install (the build's layout may differ).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/DebianLayout.cmake)
set(CPACK_VELMORA_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_VELMORA_DATADIR ${CMAKE_INSTALL_DATADIR})
# Lintian's notes on a maintainer without an address go into the Debian package only.
set(CPACK_VELMORA_LINTIAN_OVERRIDES ${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides)
