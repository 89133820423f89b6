#!/usr/bin/env bash
# Instructions per frame of one scene on the main thread, counted by callgrind over the scene's
# measured frames only: frame_dump sets the scene up from the scene table
# (tests/support/Scenes.cpp) uninstrumented, then runs FRAMES frames of it under instrumentation,
# each dumped on its own. Repeatable whatever the machine's load.
#   scripts/callgrind-frame.sh [BUILD_DIR] [SCENE] [FRAMES] [--small]   (BUILD_DIR: default build/)
# SCENE: one of the scenes `frame_dump --help` lists and describes (default crowd1000); --small:
# the 64 x 48 window. Set KEEP=FILE to keep
# callgrind's profile of the last measured frame for callgrind_annotate, RENDERER=gl1 or
# RENDERER=shaders to draw on that path (frame_dump --renderer; unset: the game's own choice).
#
# The count does not depend on the GL driver's shader cache: the driver compiles a program the
# first time a frame draws with its state, and the scene's setup draws its frames on until they
# are steady, so the measured frames compile nothing and give the same count with a warm cache
# and with MESA_SHADER_CACHE_DISABLE=true (within 1 %). The count of each measured frame is
# printed too: a first frame far above the others means the scene is not settled.
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${1:-$VELMORA_ROOT/build}
scene=${2:-crowd1000}
frames=${3:-3}
size=${4:-}
dump=$build/bench/app/frame_dump
[ -x "$dump" ] || { echo "callgrind-frame: no $dump (a build with benchmarks makes it)" >&2; exit 1; }
# The scene table's names, as the program lists them: two-space indented, one a line.
scenes=$("$dump" --help 2>&1 | sed -n 's/^  \([a-z0-9-]*\) .*/\1/p' || true)
grep -qxF -- "$scene" <<<"$scenes" || { echo "callgrind-frame: no scene $scene (scenes: $(tr '\n' ' ' <<<"$scenes"))" >&2; exit 1; }
out=$(mktemp /tmp/velmora-callgrind.XXXXXX)
log=$(mktemp /tmp/velmora-callgrind-log.XXXXXX)
trap 'rm -f "$out" "$out".* "$out"-* "$log"' EXIT
# The main thread's count (thread 01): the frame's CPU side (game, engine and the GL driver's
# work on what it is given). The driver's rasteriser threads (the fill) and the audio thread (the
# music mixer) are counted apart and left out; LP_NUM_THREADS=0 in the environment puts the
# fill on the main thread as well.
valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes \
  --callgrind-out-file="$out" --log-file="$log" \
  "$dump" ${RENDERER:+"--renderer=$RENDERER"} --frames="$frames" --scene="$scene" ${size:+"$size"} >&2
total=0
each=
for ((i = 1; i <= frames; i++)); do
  n=$(grep -m1 '^totals:' "$out.$i-01" | awk '{print $2}')
  total=$((total + n))
  each="$each $n"
done
if [ -n "${KEEP:-}" ]; then cp "$out.$frames-01" "$KEEP"; fi
echo "$scene ${size:---full}${RENDERER:+ $RENDERER} $frames frames: $total instructions, $((total / frames)) per frame (each:$each)"
