# shellcheck shell=bash
# Sourced by the scripts that configure and build Velmora: the one configure line and the one
# number of parallel jobs.
#   BUILD_DIR   the build folder (default build/, relative to the working folder)
#   BUILD_TYPE  CMake's build type (default Release)
#   JOBS        parallel compile and test jobs (default: every core)
#   VELMORA_WERROR  ON builds with warnings as errors (CI sets it); unset leaves the build's setting
VELMORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}

# velmora_configure DIR [CMAKE OPTION...]: configures the source tree into DIR.
velmora_configure() {
  local dir=$1
  shift
  cmake -S "$VELMORA_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
    ${VELMORA_WERROR:+-DVELMORA_WERROR="$VELMORA_WERROR"} "$@"
}

# velmora_build DIR [CMAKE --build OPTION...]: builds DIR with JOBS jobs.
velmora_build() {
  local dir=$1
  shift
  cmake --build "$dir" -j "$JOBS" "$@"
}
