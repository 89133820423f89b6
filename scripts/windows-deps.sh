#!/usr/bin/env bash
# windows-deps.sh -- installs the cross tools of the Windows build (MinGW-w64, Wine, NSIS) and
# cross-builds the libraries the game links from Debian's own source packages, static, for
# x86_64-w64-mingw32, into a prefix in the build tree:
#   $WINDOWS_BUILD_DIR/deps/prefix   (WINDOWS_BUILD_DIR: default build-windows)
# The sources come from the archive this machine already installs from (its apt sources,
# turned into deb-src entries in a private apt state under $WINDOWS_BUILD_DIR/deps/apt; the
# system's apt configuration is left alone), at the version Debian has, with Debian's patches.
# Each library is built once: a stamp names the script and the source version it was built
# from, so a run with a complete prefix does nothing.
#   scripts/windows-deps.sh --packages   installs the Debian packages only
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
# shellcheck source=scripts/lib/packages.sh
source "$VELMORA_ROOT/scripts/lib/packages.sh"
WINDOWS_BUILD_DIR=${WINDOWS_BUILD_DIR:-build-windows}
mkdir -p "$WINDOWS_BUILD_DIR"
DEPS=$(realpath "$WINDOWS_BUILD_DIR")/deps
PREFIX=$DEPS/prefix
TRIPLE=x86_64-w64-mingw32
TOOLCHAIN=$VELMORA_ROOT/cmake/mingw-w64-x86_64.cmake

velmora_install_packages \
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev \
  libz-mingw-w64-dev wine wine64 nsis gperf dpkg-dev cmake make pkg-config xz-utils zip unzip \
  fonts-liberation xvfb xauth xdotool imagemagick x11-utils
[ "${1:-}" = --packages ] && exit 0

# The libraries, in build order (each only needs those before it).
LIBRARIES=(expat freetype fontconfig libpng1.6 libjpeg-turbo libsdl2 libsndfile libopenmpt googletest)

# A library's stamp names the source version it was built from and this script's text: a
# library is built again when the script changes (a new option, a new patch), not on every run.
SCRIPT_SUM=$(sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1)
built() { [ -f "$PREFIX/stamps/$1" ] && [ "$(cut -d' ' -f3 "$PREFIX/stamps/$1")" = "$SCRIPT_SUM" ]; }

# --- The private apt state: deb-src entries for the suites this machine installs from --------
APT=$DEPS/apt
# apt_private COMMAND ARG...: apt-get or apt-cache on the private state.
apt_private() {
  local tool=$1
  shift
  "$tool" -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$APT/sources.list.d" \
    -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" -o Debug::NoLocking=1 "$@"
}
write_source_entries() {
  local codename out=$APT/sources.list.d
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || { echo "windows-deps: /etc/os-release names no release" >&2; exit 1; }
  mkdir -p "$out" "$APT/lists/partial" "$APT/cache/archives/partial"
  rm -f "$out"/*
  # deb822 files: every stanza of type deb for this release, as deb-src. Only the release's own
  # suites (bookworm, bookworm-updates, bookworm-security) count; other vendors' repositories
  # rarely publish sources.
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
      {
        if ($0 !~ /(^|\n)Types:([^\n]*[ \t])?deb([ \t\n]|$)/ || $0 ~ /(^|\n)Enabled: *[Nn]o/) next
        if (!match($0, /(^|\n)Suites:[^\n]*/)) next
        suites = substr($0, RSTART, RLENGTH); sub(/^\n?Suites:/, "", suites)
        n = split(suites, s, " "); ours = 0
        for (i = 1; i <= n; i++) if (s[i] == rel || index(s[i], rel "-") == 1) ours = 1
        if (!ours) next
        gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print
      }' "$f" >>"$out/debian-src.sources"
  done
  # One-line files: every "deb" line of this release, as deb-src.
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" '$1 == "deb" {
        for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i ~ /:\/\//) { suite = $(i + 1); break }
        if (suite == rel || index(suite, rel "-") == 1) { $1 = "deb-src"; print }
      }' "$f" >>"$out/debian-src.list"
  done
  [ -s "$out/debian-src.sources" ] || [ -s "$out/debian-src.list" ] || {
    echo "windows-deps: no apt source of $codename to take the source packages from" >&2
    exit 1
  }
}

# Unpacks the source package of a library into $DEPS/src (Debian's patches applied by
# dpkg-source) and prints its folder; sets VERSION.
APT_READY=0
fetch_source() {
  local pkg=$1
  if [ "$APT_READY" = 0 ]; then
    write_source_entries
    apt_private apt-get update -qq
    APT_READY=1
  fi
  VERSION=$(apt_private apt-cache showsrc "$pkg" | awk '$1 == "Version:" { print $2 }' | sort -V | sed -n '$p')
  [ -n "$VERSION" ] || { echo "windows-deps: no source package $pkg" >&2; exit 1; }
  # (The folder's name leaves out an epoch: make takes a colon in a path for a rule.)
  local dir=$DEPS/src/$pkg-${VERSION#*:}
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$DEPS/src/download-$pkg"
    mkdir -p "$DEPS/src/download-$pkg"
    (cd "$DEPS/src/download-$pkg" && apt_private apt-get source -qq "$pkg=$VERSION" >/dev/null 2>&1) || {
      echo "windows-deps: apt-get source $pkg=$VERSION failed" >&2
      exit 1
    }
    local unpacked
    unpacked=$(find "$DEPS/src/download-$pkg" -mindepth 1 -maxdepth 1 -type d)
    mv "$unpacked" "$dir"
    rm -rf "$DEPS/src/download-$pkg"
    touch "$dir/.unpacked"
  fi
  SRC=$dir
}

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

mkdir -p "$PREFIX/stamps" "$PREFIX/share/licenses" "$DEPS/work"
for lib in "${LIBRARIES[@]}"; do
  built "$lib" && continue
  fetch_source "$lib"
  echo "windows-deps: building $lib $VERSION"
  start=$(date +%s)
  "build_$lib" "$DEPS/work/$lib" || { echo "windows-deps: $lib failed (log: $DEPS/work/$lib.log)" >&2; exit 1; }
  # Its licence travels with the Windows package.
  mkdir -p "$PREFIX/share/licenses/$lib"
  cp "$SRC/debian/copyright" "$PREFIX/share/licenses/$lib/copyright"
  echo "$lib $VERSION $SCRIPT_SUM" >"$PREFIX/stamps/$lib"
  echo "windows-deps: $lib $VERSION built in $(($(date +%s) - start)) s"
done
echo "windows-deps: $PREFIX complete"
