#!/usr/bin/env bash
# Installs what is missing, builds Velmora, generates its assets and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
if [ ! -x build/app/velmora ]; then
  echo "The playable game is not built yet: for now run ./test.sh, or build/tools/sim/velmora-sim to watch the simulation." >&2
  exit 1
fi
cd build/assets
exec ../app/velmora "$@"
