#!/usr/bin/env bash
# web.sh -- builds Velmora's web programs from a checkout, in one command: the tools and the
# libraries (scripts/web-deps.sh) and the web build (cmake/emscripten.cmake) in WEB_BUILD_DIR
# (default build-web/). For now that build makes the headless simulator alone, for Node.js:
#   build-web/tools/sim/velmora-sim.js (with its velmora-sim.wasm beside it), run as
#   node --no-experimental-fetch build-web/tools/sim/velmora-sim.js --seed N --ticks N
# in a folder that holds data/StarNames.txt; the game and its page come next. Prints the path
# of the .js file. Arguments go to CMake's configure line; JOBS as in scripts/lib/build.sh.
# scripts/check-web.sh checks what it makes.
set -euo pipefail
if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  sed -n '2,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
  exit 0
fi
# shellcheck source=scripts/lib/build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
cd "$VELMORA_ROOT"
WEB_BUILD_DIR=${WEB_BUILD_DIR:-build-web}
export WEB_BUILD_DIR
bash scripts/web-deps.sh >&2
velmora_configure "$WEB_BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$VELMORA_ROOT/cmake/emscripten.cmake" \
  -DVELMORA_WEB_DEPS="$WEB_BUILD_DIR/deps/prefix" "$@" >&2
velmora_build "$WEB_BUILD_DIR" >&2
ls "$(realpath "$WEB_BUILD_DIR")"/tools/sim/velmora-sim.js
