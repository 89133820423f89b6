#!/usr/bin/env bash
# Installs what is missing, builds Velmora, generates its assets and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
cd build/assets
exec ../app/velmora "$@"
