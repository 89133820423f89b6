#!/usr/bin/env bash
# soak-game.sh -- plays the built game in a real X window (Xvfb) with random keys, clicks, drags
# and wheel turns for a while, then closes its window and checks that it exits with status 0.
# Usage: scripts/soak-game.sh [SECONDS] [VELMORA EXECUTABLE] [ASSET FOLDER]
#   defaults: 600 s, build/app/velmora, build/assets. SOAK_SEED fixes the random input.
set -euo pipefail

# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
# shellcheck source=scripts/lib/xvfb.sh
source "$VELMORA_ROOT/scripts/lib/xvfb.sh"

# Inside the X server: the game played, then closed.
# shellcheck disable=SC2317 # (called by name, in the X server)
soak() {
  RANDOM=${SOAK_SEED:-$$}
  velmora_start_game 30 "$assets" "$exe" || { echo "soak: no game window"; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$wid")"  # WIDTH, HEIGHT
  rss() { awk '/^VmRSS/ { print $2 }' "/proc/$pid/status"; }
  echo "soak: window $wid ${WIDTH}x${HEIGHT}, game pid $pid, start RSS $(rss) kB"
  keys=(Left Right Up Down w a s d q e m m space Return Tab shift ctrl 1 2 3 4 5 x z c v Escape F1 Home End)
  actions=0 next_report=60
  start=$(date +%s)
  while (( $(date +%s) - start < seconds )); do
    kill -0 "$pid" 2>/dev/null || { echo "soak: the game died after $(( $(date +%s) - start )) s"; wait "$pid"; exit 1; }
    x=$((RANDOM % WIDTH)) y=$((RANDOM % HEIGHT))
    case $((RANDOM % 10)) in
      0|1|2) # a key pressed and held a little
        k=${keys[RANDOM % ${#keys[@]}]}
        xdotool keydown --window "$wid" "$k" sleep "0.0$((RANDOM % 9 + 1))" keyup --window "$wid" "$k" ;;
      3|4) xdotool mousemove --window "$wid" "$x" "$y" click --window "$wid" $((RANDOM % 3 + 1)) ;;
      5|6) # a drag with either button
        b=$(( RANDOM % 2 ? 1 : 3 ))
        xdotool mousemove --window "$wid" "$x" "$y" mousedown --window "$wid" "$b" \
          mousemove --window "$wid" $((RANDOM % WIDTH)) $((RANDOM % HEIGHT)) sleep 0.03 \
          mousemove --window "$wid" $((RANDOM % WIDTH)) $((RANDOM % HEIGHT)) sleep 0.03 \
          mouseup --window "$wid" "$b" ;;
      7|8) # wheel turns, up or down
        xdotool mousemove --window "$wid" "$x" "$y" click --window "$wid" --repeat $((RANDOM % 4 + 1)) $((RANDOM % 2 + 4)) ;;
      9) xdotool mousemove --window "$wid" "$x" "$y" sleep 0.05 ;;
    esac
    actions=$((actions + 1))
    if (( $(date +%s) - start >= next_report )); then
      echo "soak: $(( $(date +%s) - start )) s, $actions actions, RSS $(rss) kB"
      next_report=$((next_report + 60))
    fi
  done
  echo "soak: $actions actions in $seconds s, end RSS $(rss) kB; closing the window"
  # As a window manager's close button does (WM_DELETE_WINDOW).
  "$xclose" "$wid"
  status=0
  if ! timeout 20 tail --pid="$pid" -f /dev/null; then
    echo "soak: the game did not exit after its window closed"; kill "$pid"; exit 1
  fi
  wait "$pid" || status=$?
  echo "soak: the game exited with status $status"
  exit "$status"
}

seconds=${1:-600}
exe=$(realpath "${2:-$VELMORA_ROOT/build/app/velmora}")
assets=$(realpath "${3:-$VELMORA_ROOT/build/assets}")
[ -x "$exe" ] || { echo "soak: no game executable at $exe" >&2; exit 2; }
[ -f "$assets/data/StarNames.txt" ] || { echo "soak: no assets in $assets" >&2; exit 2; }
# The closer is the real-window test's helper from the same build, else compiled here; the soak
# does not start without it.
xclose=$(dirname "$exe")/../tests/app/velmora-xclose
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ ! -x "$xclose" ]; then
  xclose=$work/velmora-xclose
  c++ -O1 -o "$xclose" "$VELMORA_ROOT/tests/app/linux/XClose.cpp" -lX11 ||
    { echo "soak: cannot compile the window closer tests/app/linux/XClose.cpp (needs libx11-dev)" >&2; exit 2; }
fi
velmora_in_xvfb seconds="$seconds" exe="$exe" assets="$assets" xclose="$xclose" soak
