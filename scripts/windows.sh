#!/usr/bin/env bash
# windows.sh -- builds Velmora for Windows from a checkout, in one command: the cross tools and
# the libraries (scripts/windows-deps.sh), the cross build with its tests (cmake/mingw-w64-x86_64.cmake)
# in WINDOWS_BUILD_DIR (default build-windows/), and the packages CPack makes from it there:
#   build-windows/package/velmora-<version>-windows-x86_64.exe   the installer (NSIS)
#   build-windows/package/velmora-<version>-windows-x86_64.zip   the portable zip
# Prints the two paths. Arguments go to CMake's configure line; JOBS as in scripts/lib/build.sh.
# scripts/check-windows.sh runs the tests under Wine and checks the packages.
set -euo pipefail
# shellcheck source=scripts/lib/build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
cd "$VELMORA_ROOT"
WINDOWS_BUILD_DIR=${WINDOWS_BUILD_DIR:-build-windows}
export WINDOWS_BUILD_DIR
bash scripts/windows-deps.sh >&2
# The drawing tests run on both paths here too: Wine gives a 3.3 core context over Mesa (no GL ES
# context: those runs skip).
velmora_configure "$WINDOWS_BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$VELMORA_ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DVELMORA_WINDOWS_DEPS="$WINDOWS_BUILD_DIR/deps/prefix" -DVELMORA_BENCH=OFF "$@" >&2
velmora_build "$WINDOWS_BUILD_DIR" >&2
rm -f "$WINDOWS_BUILD_DIR"/package/velmora-*-windows-x86_64.*
(cd "$WINDOWS_BUILD_DIR" && cpack -B package) >&2
ls "$(realpath "$WINDOWS_BUILD_DIR")"/package/velmora-*-windows-x86_64.{exe,zip}
