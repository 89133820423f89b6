#!/usr/bin/env bash
# Runs the built game in a real X window under Xvfb: it must show frames, open the map on M,
# take a click, and exit with status 0 within a few seconds of its window being closed.
# Usage: real_window_test.sh <velmora executable> <asset folder> <velmora-xclose>
# VELMORA_RENDERER, when set, is the game's --renderer (the test's run on the shader path).
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$(realpath "$0")")/../../scripts/lib/xvfb.sh"
# shellcheck source=tests/support/scratch_folder.sh
source "$(dirname "$(realpath "$0")")/../support/scratch_folder.sh"

# Inside the X server: start the game, drive it, close it. (The shots' checks are called by
# name.)
# shellcheck disable=SC2317
drive_game() {
  velmora_start_game 20 "$assets" "$exe" ${VELMORA_RENDERER:+"--renderer=$VELMORA_RENDERER"} || return 1
  # shoot NAME TEST: screenshots NAME until TEST NAME holds, for up to 20 s on a busy machine
  # (the last shot stays for the checks outside).
  shoot() {
    for _ in $(seq 40); do
      import -window root "$work/$1.png"
      "$2" "$1" && return 0
      sleep 0.5
    done
  }
  drawn() { velmora_drawn "$work/$1.png"; }
  changed_from() { velmora_above "$(velmora_difference "$work/$1.png" "$work/$2.png")" "$3"; }
  map_open() { changed_from game "$1" 0.01; }
  view_switched() { changed_from map "$1" 0.005; }
  # Past the logo: the game view.
  sleep 6
  # A failed start (its message box, a top-level window named Velmora with no class, over the
  # idle window) ends the test here.
  if [ -n "$(velmora_top_windows '"Velmora": ()')" ]; then
    echo "the game showed a message box instead of its frames"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
  fi
  shoot game drawn
  xdotool mousemove --window "$wid" 100 100
  xdotool key --window "$wid" m
  sleep 1
  shoot map map_open
  xdotool click --window "$wid" 3
  sleep 0.5
  shoot map2 view_switched
  kill -0 "$pid"
  start=$(date +%s%N)
  "$xclose" "$wid"
  status=0
  wait "$pid" || status=$?
  elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
  echo "exit status $status after ${elapsed} ms"
  [ "$status" -eq 0 ] || return 1
  [ "$elapsed" -lt 5000 ] || { echo "too slow to close"; return 1; }
}

exe=$(realpath "$1")
assets=$(realpath "$2")
xclose=$(realpath "$3")
velmora_scratch_folder real-window
velmora_in_xvfb exe="$exe" assets="$assets" work="$work" xclose="$xclose" drive_game

game=$(velmora_mean "$work/game.png")
to_map=$(velmora_difference "$work/game.png" "$work/map.png")
click=$(velmora_difference "$work/map.png" "$work/map2.png")
echo "mean brightness of the game view $game; change on M $to_map; change on the right click $click"
# Frames were drawn (not a black window), M opened the map, the click switched its view.
velmora_above "$game" 0.003 || { echo "no frames drawn"; exit 1; }
velmora_above "$to_map" 0.01 || { echo "M did not open the map"; exit 1; }
velmora_above "$click" 0.005 || { echo "the click changed nothing"; exit 1; }
echo "real window test passed"
