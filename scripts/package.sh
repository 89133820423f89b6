#!/usr/bin/env bash
# Builds the Debian package of Velmora with CPack from the build in build/ (configured and
# built here first when needed) and prints its path: build/package/velmora_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR=${BUILD_DIR:-build}
[ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release
# CPack builds the whole project before it installs; building it here first uses every core.
cmake --build "$BUILD_DIR" -j "$(nproc)" >&2
rm -f "$BUILD_DIR"/package/velmora_*.deb
(cd "$BUILD_DIR" && cpack -G DEB -B package) >&2
ls "$(realpath "$BUILD_DIR")"/package/velmora_*.deb
