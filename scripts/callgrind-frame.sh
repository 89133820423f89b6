#!/usr/bin/env bash
# Instructions per frame of one benchmarked scene, counted by callgrind over the scene's timed
# frames only (its settling frames run uninstrumented). Repeatable whatever the machine's load.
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
# One llvmpipe thread: the count is then that of one core doing all the work.
LP_NUM_THREADS=0 valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" --log-file="$log" \
  "$build/bench/app/bench_frame" --frames="$frames" --scene="$scene" $size >&2
total=$(grep -m1 'I *refs:' "$log" | sed 's/.*refs: *//; s/,//g')
if [ -n "${KEEP:-}" ]; then cp "$out" "$KEEP"; fi
echo "$scene ${size:---full} $frames frames: $total instructions, $((total / frames)) per frame"
