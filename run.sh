#!/usr/bin/env bash
# Installs what is missing, builds Velmora, generates its assets and starts the game.
# BUILD_DIR and JOBS as in scripts/lib/build.sh.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/lib/build.sh
bash scripts/deps.sh
velmora_configure "$BUILD_DIR"
velmora_build "$BUILD_DIR"
cd "$BUILD_DIR/assets"
exec ../app/velmora "$@"
