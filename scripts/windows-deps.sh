#!/usr/bin/env bash
# windows-deps.sh -- installs the cross tools of the Windows build (MinGW-w64, Wine, NSIS) and
# cross-builds the libraries the game links from Debian's own source packages, static, for
# x86_64-w64-mingw32, into a prefix in the build tree:
#   $WINDOWS_BUILD_DIR/deps/prefix   (WINDOWS_BUILD_DIR: default build-windows)
# The sources come as scripts/lib/debian-sources.sh fetches them (its private apt state under
# $WINDOWS_BUILD_DIR/deps/apt).
# Each library is built once: a stamp names the script and the source version it was built
# from, so a run with a complete prefix does nothing.
#   scripts/windows-deps.sh --packages   installs the Debian packages only
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
# shellcheck source=scripts/lib/packages.sh
source "$VELMORA_ROOT/scripts/lib/packages.sh"
# shellcheck source=scripts/lib/debian-sources.sh
source "$VELMORA_ROOT/scripts/lib/debian-sources.sh"
WINDOWS_BUILD_DIR=${WINDOWS_BUILD_DIR:-build-windows}
mkdir -p "$WINDOWS_BUILD_DIR"
DEPS=$(realpath "$WINDOWS_BUILD_DIR")/deps
PREFIX=$DEPS/prefix
TRIPLE=x86_64-w64-mingw32
TOOLCHAIN=$VELMORA_ROOT/cmake/mingw-w64-x86_64.cmake
SOURCES_TOOL=windows-deps SOURCES_DIR=$DEPS SOURCES_SCRIPT=${BASH_SOURCE[0]}

velmora_install_packages \
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev \
  libz-mingw-w64-dev wine wine64 nsis gperf dpkg-dev cmake make pkg-config xz-utils zip unzip \
  fonts-liberation xvfb xauth xdotool imagemagick x11-utils
[ "${1:-}" = --packages ] && exit 0

# The libraries, in build order (each only needs those before it).
LIBRARIES=(expat freetype fontconfig libpng1.6 libjpeg-turbo libsdl2 libsndfile libopenmpt googletest)

cmake_build() {
  local src=$1 build=$2
  shift 2
  rm -rf "$build"
  cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DVELMORA_WINDOWS_DEPS="$PREFIX" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$build.log" 2>&1 || { tail -n 30 "$build.log"; return 1; }
  { cmake --build "$build" -j "$JOBS" && cmake --install "$build"; } >>"$build.log" 2>&1 ||
    { tail -n 30 "$build.log"; return 1; }
}

autotools_build() {
  local src=$1 build=$2
  shift 2
  rm -rf "$build"
  mkdir -p "$build"
  (
    cd "$build"
    export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig:/usr/$TRIPLE/lib/pkgconfig" PKG_CONFIG_PATH=""
    "$src/configure" --host="$TRIPLE" --prefix="$PREFIX" --disable-shared --enable-static \
      CC="$TRIPLE-gcc-posix" CXX="$TRIPLE-g++-posix" AR="$TRIPLE-gcc-ar-posix" RANLIB="$TRIPLE-gcc-ranlib-posix" \
      CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib" CFLAGS="-O2" CXXFLAGS="-O2" "$@" &&
      make -j "$JOBS" && make install
  ) >"$build.log" 2>&1 || { tail -n 30 "$build.log"; return 1; }
}

# --- Each library: the options and patches it needs ------------------------------------------
build_expat() {
  # Debian's security patches test "#if XML_DTD == 1", which its autotools build defines as 1;
  # the CMake template defines it empty, so it is given the value.
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$SRC/expat/expat_config.h.cmake"
  cmake_build "$SRC/expat" "$1" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=ON
}
build_freetype() {
  # The outline fonts the game draws need none of the optional codecs. zlib is MinGW's, as
  # Debian's FreeType uses the system's: without it FreeType compiles its own copy, whose
  # functions clash with zlib's in a static link.
  cmake_build "$SRC" "$1" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_fontconfig() {
  # Its build runs gperf (the host's) and needs expat and FreeType from the prefix.
  autotools_build "$SRC" "$1" --disable-docs --disable-nls --disable-cache-build --enable-iconv=no
}
build_libpng1.6() {
  # zlib is MinGW's (libz-mingw-w64-dev).
  cmake_build "$SRC" "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}
build_libjpeg-turbo() {
  # No SIMD: its assembler sources need nasm, and the textures are small.
  cmake_build "$SRC" "$1" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
}
build_libsdl2() {
  # The parts the game uses (window, GL, events, timers, audio, message box); no 2D renderer,
  # joysticks, haptics, sensors or battery state.
  cmake_build "$SRC" "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_RENDER=OFF \
    -DSDL_RENDER_D3D=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_VULKAN=OFF
}
build_libsndfile() {
  # WAV and the other built-in formats; no external codecs (FLAC, Ogg, Opus, MPEG).
  cmake_build "$SRC" "$1" -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DINSTALL_PKGCONFIG_MODULE=ON \
    -DINSTALL_MANPAGES=OFF
}
build_libopenmpt() {
  # The tracker formats alone: no optional codecs, no players or outputs.
  autotools_build "$SRC" "$1" --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
    --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile --without-pulseaudio \
    --without-portaudio --without-portaudiocpp --without-sdl2 --without-sndfile --without-flac
}
build_googletest() {
  cmake_build "$SRC" "$1" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
}

build_from_sources "${LIBRARIES[@]}"
