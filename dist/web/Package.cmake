# Package.cmake -- the web package (scripts/web.sh): velmora-<version>-web.zip, the page's
# folder as a static web server serves it. Included by dist/CMakeLists.txt.
#
# One folder: index.html, the game's loader (velmora.js), its program (velmora.wasm), its data
# (velmora.data: the asset folder and the fonts) and the licence.
set(page ${PROJECT_BINARY_DIR}/app)
install(FILES ${page}/index.html ${page}/velmora.js ${page}/velmora.wasm ${page}/velmora.data DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/COPYING DESTINATION . RENAME COPYING.txt)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME velmora-${PROJECT_VERSION}-web)
