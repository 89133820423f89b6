#!/usr/bin/env bash
# web-deps.sh -- installs the tools of the web build (Debian's emscripten, Node.js to run what it
# builds) and builds the libraries the web programs link from Debian's own source packages,
# static, for wasm32-unknown-emscripten, into a prefix in the build tree:
#   $WEB_BUILD_DIR/deps/prefix   (WEB_BUILD_DIR: default build-web)
# The sources come as scripts/lib/debian-sources.sh fetches them (its private apt state under
# $WEB_BUILD_DIR/deps/apt); each library is built once, as its stamp says. Emscripten's own
# ports of these libraries download from the internet at build time, which the web build never
# does. The headless programs need none of them: by default the prefix holds zlib alone, which
# the others build on; the window side's (SDL2, FreeType, libpng, libjpeg-turbo, expat,
# fontconfig, libsndfile, libopenmpt), for the game's page, are built when asked.
#   scripts/web-deps.sh --packages      installs the Debian packages only
#   scripts/web-deps.sh --window-side   also builds the window side's libraries
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
# shellcheck source=scripts/lib/packages.sh
source "$VELMORA_ROOT/scripts/lib/packages.sh"
# shellcheck source=scripts/lib/debian-sources.sh
source "$VELMORA_ROOT/scripts/lib/debian-sources.sh"
WEB_BUILD_DIR=${WEB_BUILD_DIR:-build-web}
mkdir -p "$WEB_BUILD_DIR"
DEPS=$(realpath "$WEB_BUILD_DIR")/deps
PREFIX=$DEPS/prefix
SOURCES_TOOL=web-deps SOURCES_DIR=$DEPS SOURCES_SCRIPT=${BASH_SOURCE[0]}

# chromium and npm for the page's check in a headless browser (scripts/check-web.sh), and
# fonts-liberation for the page's font. Debian's npm is a package of its own; a Node.js that
# carries its npm (NodeSource's) conflicts with it.
velmora_install_packages emscripten nodejs dpkg-dev cmake make pkg-config xz-utils autotools-dev gperf \
  fonts-liberation chromium
command -v npm >/dev/null || velmora_install_packages npm
[ "${1:-}" = --packages ] && exit 0

# emcc's optimising link runs its JavaScript passes with Node.js and needs Debian's acorn module.
export NODE_PATH=/usr/share/nodejs

LIBRARIES=(zlib)
TOOLCHAIN=$VELMORA_ROOT/cmake/emscripten.cmake
# The window side's libraries, in build order (each only needs those before it), when asked.
WINDOW_SIDE=(expat freetype libpng1.6 libjpeg-turbo libsdl2 libsndfile libopenmpt fontconfig)
[ "${1:-}" = --window-side ] && LIBRARIES+=("${WINDOW_SIDE[@]}")

# cmake_build SOURCE BUILD OPTION...: a library's CMake build with the web build's toolchain file.
cmake_build() {
  local src=$1 build=$2
  shift 2
  rm -rf "$build"
  cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DVELMORA_WEB_DEPS="$PREFIX" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$build.log" 2>&1 || { tail -n 30 "$build.log"; return 1; }
  { cmake --build "$build" -j "$JOBS" && cmake --install "$build"; } >>"$build.log" 2>&1 ||
    { tail -n 30 "$build.log"; return 1; }
}

build_zlib() {
  # Its own configure script (zlib's CMake build wants win32/zlib1.rc, which Debian's source
  # leaves out), as emconfigure runs it: emcc as the compiler, the static library alone.
  rm -rf "$1"
  cp -r "$SRC" "$1"
  (
    cd "$1"
    CFLAGS="-O2" emconfigure ./configure --static --prefix="$PREFIX" && emmake make -j "$JOBS" libz.a &&
      emmake make install
  ) >"$1.log" 2>&1 || { tail -n 30 "$1.log"; return 1; }
}

# autotools_build SOURCE BUILD OPTION...: a library's configure script as emconfigure runs it,
# with the config.sub and config.guess of Debian's autotools-dev (older ones refuse
# wasm32-unknown-emscripten). emconfigure sets pkg-config's path itself, from EM_PKG_CONFIG_PATH.
autotools_build() {
  local src=$1 build=$2 file
  shift 2
  rm -rf "$build"
  mkdir -p "$build"
  while read -r file; do
    cp "/usr/share/misc/$(basename "$file")" "$file"
  done < <(find "$src" -name config.sub -o -name config.guess)
  (
    cd "$build"
    export EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
    emconfigure "$src/configure" --host=wasm32-unknown-emscripten --prefix="$PREFIX" --disable-shared \
      --enable-static CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib" CFLAGS="-O2" CXXFLAGS="-O2" "$@" &&
      emmake make -j "$JOBS" && emmake make install
  ) >"$build.log" 2>&1 || { tail -n 30 "$build.log"; return 1; }
}

build_expat() {
  # As in the Windows build: Debian's patches test "#if XML_DTD == 1".
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$SRC/expat/expat_config.h.cmake"
  cmake_build "$SRC/expat" "$1" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=ON
}
build_freetype() {
  cmake_build "$SRC" "$1" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_libpng1.6() {
  cmake_build "$SRC" "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}
build_libjpeg-turbo() {
  # No SIMD (none for WebAssembly); its try_run of the word size runs under Node.js.
  cmake_build "$SRC" "$1" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
}
build_libsdl2() {
  # Its emscripten video, audio, events and timers; no 2D renderer, joysticks, haptics, sensors.
  cmake_build "$SRC" "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_RENDER=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF
}
build_libsndfile() {
  cmake_build "$SRC" "$1" -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DINSTALL_PKGCONFIG_MODULE=ON \
    -DINSTALL_MANPAGES=OFF
}
build_libopenmpt() {
  # The tracker formats alone: no optional codecs, no players or outputs. It refuses a file that
  # is no module by throwing inside itself: built with exceptions that can be caught (and so must
  # be the program that links it).
  autotools_build "$SRC" "$1" CXXFLAGS="-O2 -fexceptions" LDFLAGS="-L$PREFIX/lib -fexceptions" --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
    --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile --without-pulseaudio \
    --without-portaudio --without-portaudiocpp --without-sdl2 --without-sndfile --without-flac
}
build_fontconfig() {
  # Its build runs gperf (the build machine's) and needs expat and FreeType from the prefix.
  autotools_build "$SRC" "$1" --disable-docs --disable-nls --disable-cache-build --enable-iconv=no
}

build_from_sources "${LIBRARIES[@]}"
