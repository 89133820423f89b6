#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs every test. Arguments go to CMake's
# configure line; BUILD_DIR and JOBS as in scripts/lib/build.sh.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/lib/build.sh
bash scripts/deps.sh
velmora_configure "$BUILD_DIR" "$@"
velmora_build "$BUILD_DIR"
cd "$BUILD_DIR"
ctest --output-on-failure -j "$JOBS"
