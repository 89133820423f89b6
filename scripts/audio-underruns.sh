#!/usr/bin/env bash
# Underrun benchmark: how often the music breaks up on a real sound server, for device buffers
# of several sizes, on the machine as it is and beside busy loops that take whole cores.
# Each run (bench/audio/AudioUnderruns.cpp) plays the game's music through the audio library on
# a private PulseAudio daemon with a null sink and counts, from the server's side, the
# underruns it logs and the silent gaps in a recording of the sink. The runs are interleaved
# (every buffer size in turn within each round and load), so the sizes share the machine's
# moments; the machine's other work still makes the counts noisy: compare within one report.
# The daemon runs as an unprivileged user at normal priority (a desktop's server usually has a
# raised one), so its own delays count too.
#
#   scripts/audio-underruns.sh [BUILD_DIR]        (default: BUILD_DIR as in scripts/lib/build.sh)
# The music is the game's own: the last file of its asset list (velmora-check --list).
# Environment: FRAMES ("1024 8192": the device buffer the game had, and the one it opens), BUSY
# ("0 2": busy loops beside the game), ROUNDS (2), SECONDS_PER_RUN (30). Writes its files under
# BUILD_DIR/bench/audio/underruns/.
set -euo pipefail
# shellcheck source=scripts/lib/build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
cd "$VELMORA_ROOT"
BUILD=${1:-$BUILD_DIR}
FRAMES=${FRAMES:-"1024 8192"}
BUSY=${BUSY:-"0 2"}
ROUNDS=${ROUNDS:-2}
SECONDS_PER_RUN=${SECONDS_PER_RUN:-30}

velmora_build "$BUILD" --target audio_underruns velmora-check assets >/dev/null
tool="$BUILD/bench/audio/audio_underruns"
# (scene/AssetFiles.h lists the music last.)
music=$("$BUILD/tools/check/velmora-check" --list | sed -n '$p')
module="$BUILD/assets/$music"
[ -f "$module" ] || { echo "audio-underruns: no music file $module" >&2; exit 1; }
out="$BUILD/bench/audio/underruns"
mkdir -p "$out"
results="$out/results.txt"
: >"$results"

busy_pids=()
stop_busy() {
  for p in "${busy_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${busy_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  busy_pids=()
}
trap stop_busy EXIT

for round in $(seq 1 "$ROUNDS"); do
  for busy in $BUSY; do
    for ((i = 0; i < busy; i++)); do
      (while :; do :; done) &
      busy_pids+=($!)
    done
    for frames in $FRAMES; do
      line=$("$tool" --module "$module" --seconds "$SECONDS_PER_RUN" --frames "$frames" --dir "$out/run")
      echo "round=$round busy=$busy load1=$(cut -d' ' -f1 /proc/loadavg) $line" | tee -a "$results"
    done
    stop_busy
  done
done

echo
echo "per buffer and load, over $ROUNDS round(s) of $SECONDS_PER_RUN s:"
printf '%-8s %-6s %-10s %-16s %-12s %-16s\n' frames busy minutes underruns/min gaps/min longest_gap_ms
awk '
  { for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
    k = v["frames"] " " v["busy"]; keys[k] = 1
    mins[k] += v["recorded_s"] / 60; under[k] += v["underruns"]; gaps[k] += v["gaps"]
    if (v["longest_gap_ms"] + 0 > longest[k] + 0) longest[k] = v["longest_gap_ms"] + 0 }
  END { for (k in keys) { split(k, fb, " ")
          printf "%-8s %-6s %-10.1f %-16.1f %-12.1f %-16.1f\n", fb[1], fb[2], mins[k], under[k] / mins[k],
                 gaps[k] / mins[k], longest[k] } }' "$results" | sort -n -k2 -k1
