#!/usr/bin/env bash
# Instructions per frame of one benchmarked scene on the main thread, counted by callgrind over
# the scene's timed frames only (its settling frames run uninstrumented). Repeatable whatever the machine's load.
#   scripts/callgrind-frame.sh [BUILD_DIR] [SCENE] [FRAMES] [--small]
# SCENE: crowd1000 (default), crowd500, home or map; --small: the 64 x 48 window. Set
# KEEP=FILE to keep callgrind's profile for callgrind_annotate.
set -euo pipefail
build=${1:-build}
scene=${2:-crowd1000}
frames=${3:-3}
size=${4:-}
out=$(mktemp /tmp/velmora-callgrind.XXXXXX)
log=$(mktemp /tmp/velmora-callgrind-log.XXXXXX)
trap 'rm -f "$out" "$log"' EXIT
# The main thread's count: the frame's CPU side (game, engine and the GL driver's work on what
# it is given). The driver's rasteriser threads (the fill) and the audio thread (the music
# mixer) are counted apart and left out; LP_NUM_THREADS=0 in the environment puts the fill on
# the main thread as well.
valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes \
  --callgrind-out-file="$out" --log-file="$log" \
  "$build/bench/app/frame_dump" --frames="$frames" --scene="$scene" $size >&2
total=$(grep -m1 '^totals:' "$out-01" | awk '{print $2}')
if [ -n "${KEEP:-}" ]; then cp "$out-01" "$KEEP"; fi
rm -f "$out"-*
echo "$scene ${size:---full} $frames frames: $total instructions, $((total / frames)) per frame"
