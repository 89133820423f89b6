#!/usr/bin/env bash
# Runs the built game as a native Wayland client (SDL_VIDEODRIVER=wayland, no X display)
# under Weston: it must draw frames that are not black and exit with status 0 on SIGTERM; a
# start that stops at a missing texture, with no dialog program to show a box, must show the
# error text in its own window and exit with status 1.
# Weston runs nested in Xvfb (its x11 backend): its headless backend offers no seat, and SDL's
# Wayland driver does not start without one. The kiosk shell shows the game's window over the
# whole output, so a screenshot of the output is a screenshot of the window.
# Usage: wayland_window_test.sh <velmora executable> <asset folder> <work folder>
# VELMORA_RENDERER, when set, is the game's --renderer (the test's run on the shader path, on an
# ES context there).
# Exit 77 (skipped) only when Weston is not installed, and never in CI (scripts/deps.sh
# installs it there).
set -euo pipefail

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$(realpath "$0")")/../../scripts/lib/xvfb.sh"
# The share of pixels lighter than 70 % grey: letters on the error page.
light() { convert "$1" -colorspace Gray -threshold 70% -format '%[fx:mean]' info:; }

# Inside the X server: Weston, and the game as its client. (The shots' checks are called by
# name.)
# shellcheck disable=SC2317
under_weston() {
  export XDG_RUNTIME_DIR=$work/runtime
  sock=velmora-test
  weston --backend=x11-backend.so --socket="$sock" --use-pixman --shell=kiosk-shell.so --width=800 \
    --height=600 --debug --no-config --idle-time=0 --log="$work/weston.log" &
  weston_pid=$!
  trap 'kill "$weston_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$sock" ] && break; sleep 0.2; done
  [ -S "$XDG_RUNTIME_DIR/$sock" ] || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }
  # shoot NAME TEST: screenshots of the output as NAME.png until TEST NAME holds, for up to 30 s
  # on a busy machine (the last shot stays for the checks).
  shoot() {
    for _ in $(seq 60); do
      rm -f "$work"/shots/*.png
      (cd "$work/shots" && WAYLAND_DISPLAY=$sock timeout 10 weston-screenshooter) >/dev/null 2>&1 || true
      shots=("$work"/shots/*.png)
      if [ -f "${shots[0]}" ]; then
        mv "${shots[0]}" "$work/$1.png"
        "$2" "$1" && return 0
      fi
      sleep 0.5
    done
    return 1
  }
  drawn() { velmora_drawn "$work/$1.png"; }
  error_page() {
    awk -v m="$(velmora_mean "$work/$1.png")" -v l="$(light "$work/$1.png")" 'BEGIN { exit !(m > 0.1 && l > 0.0005) }'
  }
  # run NAME DIR [PATH]: the game from DIR as a Wayland client only.
  run() {
    (
      cd "$2"
      unset DISPLAY
      export WAYLAND_DISPLAY=$sock SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy PATH=${3:-$PATH}
      exec "$exe" ${VELMORA_RENDERER:+"--renderer=$VELMORA_RENDERER"} >"$work/$1.out" 2>&1
    ) &
    game_pid=$!
  }
  stop() {
    status=0
    kill -TERM "$game_pid"
    wait "$game_pid" || status=$?
    echo "$1: exit status $status after SIGTERM"
    [ "$status" -eq "$2" ] || { cat "$work/$1.out"; exit 1; }
  }

  run game "$assets"
  shoot frame drawn || { echo "no frame drawn"; cat "$work/game.out"; exit 1; }
  stop game 0

  # A missing texture, and no dialog program on the path (SDL shows boxes on Wayland with one).
  cp -r "$assets" "$work/broken"
  rm "$work/broken/textures/star.png"
  mkdir -p "$work/no-programs"
  run broken "$work/broken" "$work/no-programs"
  shoot error error_page || { echo "the error text is not in the window"; cat "$work/broken.out"; exit 1; }
  grep -q 'textures/star.png' "$work/broken.out" || { echo "the error text is not on stderr"; exit 1; }
  stop broken 1
}

exe=$(realpath "$1")
assets=$(realpath "$2")
work=$3
if ! command -v weston >/dev/null || ! command -v weston-screenshooter >/dev/null; then
  if [ -n "${CI:-}" ]; then
    echo "weston is missing (scripts/deps.sh installs it)"
    exit 1
  fi
  echo "weston is not installed: skipped"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work/runtime" "$work/shots"
chmod 700 "$work/runtime"
work=$(realpath "$work")
VELMORA_SCREEN=1024x768x24 velmora_in_xvfb exe="$exe" assets="$assets" work="$work" under_weston
echo "frame: mean $(velmora_mean "$work/frame.png"); error page: mean $(velmora_mean "$work/error.png"), letters $(light "$work/error.png")"
echo "wayland window test passed"
