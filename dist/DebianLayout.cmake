# Run by CPack on the staged tree before it makes the Debian package: Debian keeps games in
# /usr/games and their data in /usr/share/games/<game>, where the game also looks for it. The
# lintian notes of a maintainer without an address (dist/Metadata.cmake) go in here too.
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT CPACK_VELMORA_BINDIR STREQUAL "games")
  file(MAKE_DIRECTORY "${usr}/games")
  file(RENAME "${usr}/${CPACK_VELMORA_BINDIR}/velmora" "${usr}/games/velmora")
  file(GLOB left "${usr}/${CPACK_VELMORA_BINDIR}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${usr}/${CPACK_VELMORA_BINDIR}")
  endif()
endif()
file(MAKE_DIRECTORY "${usr}/share/games")
file(RENAME "${usr}/${CPACK_VELMORA_DATADIR}/velmora" "${usr}/share/games/velmora")
if(EXISTS "${CPACK_VELMORA_LINTIAN_OVERRIDES}")
  file(MAKE_DIRECTORY "${usr}/share/lintian/overrides")
  file(COPY_FILE "${CPACK_VELMORA_LINTIAN_OVERRIDES}" "${usr}/share/lintian/overrides/velmora")
endif()
