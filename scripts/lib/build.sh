# shellcheck shell=bash
# Sourced by the scripts that configure and build Velmora: the one configure line.
#   BUILD_DIR   the build folder (default build/, relative to the working folder)
#   BUILD_TYPE  CMake's build type (default Release)
#   JOBS        parallel compile and test jobs (common.sh, sourced here: default every core)
#   VELMORA_WERROR  ON builds with warnings as errors (CI sets it); unset leaves the build's setting
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
BUILD_DIR=${BUILD_DIR:-build}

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
