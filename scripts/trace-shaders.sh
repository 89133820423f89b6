#!/usr/bin/env bash
# trace-shaders.sh [BUILD] [RENDERER]: ten seconds of the game (the logo, the home system, the
# map opened and closed) traced by apitrace in an X server of its own, on the shader path
# unless RENDERER names another. The trace must replay under glretrace with no GL error and
# hold no call that a 3.3 core context lacks (scripts/lib/gl_core_calls.py, over the Khronos
# registry's gl.xml). The trace, the replay's output and the calls found stay in
# BUILD/trace-<renderer>/. Exit status 0 when both hold.
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "$0")/lib/common.sh"
# shellcheck source=scripts/lib/xvfb.sh
source "$VELMORA_ROOT/scripts/lib/xvfb.sh"

build=$(realpath "${1:-$VELMORA_ROOT/build}")
renderer=${2:-shaders}
registry=/usr/share/khronos-api/gl.xml
for tool in apitrace glretrace xdotool; do
  command -v "$tool" >/dev/null || { echo "trace-shaders: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done
[ -f "$registry" ] || { echo "trace-shaders: $registry is missing (scripts/deps.sh installs khronos-api)" >&2; exit 1; }
out=$build/trace-$renderer
rm -rf "$out"
mkdir -p "$out"

# Inside the X server: the game under the tracer, two presses of M, then SIGTERM to the game.
# shellcheck disable=SC2317
play_traced() {
  velmora_start_game 30 "$build/assets" apitrace trace --api gl --output="$out/game.trace" \
    "$build/app/velmora" --renderer="$renderer" || return 1
  local tracer=$pid game
  game=$(pgrep -P "$tracer" | sed -n 1p)
  sleep 6
  xdotool key --window "$wid" m
  sleep 2
  xdotool key --window "$wid" m
  sleep 2
  kill -TERM "$game"
  local status=0
  wait "$tracer" || status=$?
  echo "trace-shaders: the game ended with status $status"
  [ "$status" -eq 0 ]
}

# shellcheck disable=SC2317
replay() { glretrace "$out/game.trace" >"$out/replay.txt" 2>&1; }

velmora_in_xvfb out="$out" build="$build" renderer="$renderer" play_traced > "$out/game.txt" 2>&1 || {
  cat "$out/game.txt"
  exit 1
}
failed=0
if ! velmora_in_xvfb out="$out" replay || grep -qiE 'warning|error' "$out/replay.txt"; then
  echo "trace-shaders: the replay reported GL errors (first lines of $out/replay.txt):"
  grep -iE 'warning|error' "$out/replay.txt" | head -20
  failed=1
fi
apitrace dump --call-nos=no --arg-names=no --multiline=no "$out/game.trace" |
  sed -n 's/^\([A-Za-z_0-9]*\)(.*/\1/p' | sort -u >"$out/calls.txt"
if ! python3 "$VELMORA_ROOT/scripts/lib/gl_core_calls.py" "$registry" <"$out/calls.txt" >"$out/not-core.txt"; then
  echo "trace-shaders: calls a 3.3 core context lacks: $(tr '\n' ' ' <"$out/not-core.txt")"
  failed=1
fi
frames=$(sed -n 's/^Rendered \([0-9]*\) frames.*/\1/p' "$out/replay.txt")
echo "trace-shaders: $renderer: ${frames:-no} frames replayed, $(wc -l <"$out/calls.txt") distinct calls"
exit "$failed"
