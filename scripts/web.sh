#!/usr/bin/env bash
# web.sh -- builds Velmora's web programs from a checkout, in one command: the tools and the
# libraries (scripts/web-deps.sh) and the web build (cmake/emscripten.cmake) in WEB_BUILD_DIR
# (default build-web/), and the page's package CPack makes from it there:
#   build-web/tools/sim/velmora-sim.js (with its velmora-sim.wasm beside it), run as
#     node --no-experimental-fetch build-web/tools/sim/velmora-sim.js --seed N --ticks N
#   in a folder that holds data/StarNames.txt;
#   build-web/app/index.html with velmora.js, velmora.wasm and velmora.data, the game's page;
#   build-web/package/velmora-<version>-web.zip, that page's folder, which any static web
#   server serves (python3 -m http.server in the unpacked folder).
# Prints the path of velmora-sim.js, then that of the zip. Arguments go to CMake's configure
# line; JOBS as in scripts/lib/build.sh. scripts/check-web.sh checks what it makes.
set -euo pipefail
if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  sed -n '2,12p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
  exit 0
fi
# shellcheck source=scripts/lib/build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
cd "$VELMORA_ROOT"
WEB_BUILD_DIR=${WEB_BUILD_DIR:-build-web}
export WEB_BUILD_DIR
bash scripts/web-deps.sh --window-side >&2
velmora_configure "$WEB_BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$VELMORA_ROOT/cmake/emscripten.cmake" \
  -DVELMORA_WEB_DEPS="$WEB_BUILD_DIR/deps/prefix" "$@" >&2
velmora_build "$WEB_BUILD_DIR" >&2
rm -f "$WEB_BUILD_DIR"/package/velmora-*-web.zip
(cd "$WEB_BUILD_DIR" && cpack -B package) >&2
realpath "$WEB_BUILD_DIR"/tools/sim/velmora-sim.js "$WEB_BUILD_DIR"/package/velmora-*-web.zip
