#!/usr/bin/env bash
# web-deps.sh -- installs the tools of the web build (Debian's emscripten, Node.js to run what it
# builds) and builds the libraries the web programs link from Debian's own source packages,
# static, for wasm32-unknown-emscripten, into a prefix in the build tree:
#   $WEB_BUILD_DIR/deps/prefix   (WEB_BUILD_DIR: default build-web)
# The sources come as scripts/lib/debian-sources.sh fetches them (its private apt state under
# $WEB_BUILD_DIR/deps/apt); each library is built once, as its stamp says. Emscripten's own
# ports of these libraries download from the internet at build time, which the web build never
# does. For now the prefix holds zlib, which the window side's libraries (libpng, FreeType) build
# on; they come with the game's page.
#   scripts/web-deps.sh --packages   installs the Debian packages only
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

velmora_install_packages emscripten nodejs dpkg-dev cmake make pkg-config xz-utils
[ "${1:-}" = --packages ] && exit 0

# emcc's optimising link runs its JavaScript passes with Node.js and needs Debian's acorn module.
export NODE_PATH=/usr/share/nodejs

LIBRARIES=(zlib)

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

build_from_sources "${LIBRARIES[@]}"
