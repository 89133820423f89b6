#!/usr/bin/env bash
# Builds the Debian package of Velmora with CPack from the build in build/ (configured and
# built here first when needed) and prints its path: build/package/velmora_<version>_<arch>.deb.
# BUILD_DIR and JOBS as in scripts/lib/build.sh.
set -euo pipefail
# shellcheck source=scripts/lib/build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
cd "$VELMORA_ROOT"
bash scripts/deps.sh
[ -f "$BUILD_DIR/CMakeCache.txt" ] || velmora_configure "$BUILD_DIR" >&2
# CPack builds the whole project before it installs, one job at a time; building it here first
# uses JOBS.
velmora_build "$BUILD_DIR" >&2
rm -f "$BUILD_DIR"/package/velmora_*.deb
(cd "$BUILD_DIR" && cpack -G DEB -B package) >&2
ls "$(realpath "$BUILD_DIR")"/package/velmora_*.deb
