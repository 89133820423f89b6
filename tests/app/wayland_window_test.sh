#!/usr/bin/env bash
# Runs the built game as a native Wayland client (SDL_VIDEODRIVER=wayland, no X display)
# under Weston: it must draw frames that are not black and exit with status 0 on SIGTERM; a
# start that stops at a missing texture, with no dialog program to show a box, must show the
# error text in its own window and exit with status 1. Under Weston's desktop shell, F11 must
# make the window cover the whole output and Alt+Enter give the window back.
# Weston runs nested in Xvfb (its x11 backend): its headless backend offers no seat, and SDL's
# Wayland driver does not start without one. The kiosk shell shows the game's window over the
# whole output, so a screenshot of the output is a screenshot of the window. The desktop shell
# (no panel, a plain background) shows the window in its place instead, for fullscreen; the keys
# and the click that focuses the window come from xdotool through Weston's X11 window.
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
  # start_weston NAME WESTON-OPTION...: a Weston on the socket $sock, logging to NAME.log.
  start_weston() {
    local name=$1
    shift
    weston --backend=x11-backend.so --socket="$sock" --use-pixman --width=800 --height=600 --debug \
      --idle-time=0 --log="$work/$name.log" "$@" &
    weston_pid=$!
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$sock" ] && break; sleep 0.2; done
    [ -S "$XDG_RUNTIME_DIR/$sock" ] || { echo "weston did not start"; cat "$work/$name.log"; exit 1; }
  }
  stop_weston() {
    kill "$weston_pid"
    wait "$weston_pid" || true
    rm -f "$XDG_RUNTIME_DIR/$sock" "$XDG_RUNTIME_DIR/$sock.lock"
  }
  trap 'kill "$weston_pid" 2>/dev/null || true' EXIT
  start_weston kiosk --shell=kiosk-shell.so --no-config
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
  stop_weston

  # Fullscreen under the desktop shell: the output's corners (not the top left one, where the
  # pointer starts) show its background around the window, the game's picture in fullscreen.
  printf '[core]\nshell=desktop-shell.so\n[shell]\npanel-position=none\nbackground-color=0xff204060\n' \
    >"$work/desktop.ini"
  start_weston desktop --config="$work/desktop.ini"
  corners() {
    convert "$work/$1.png" -format '%[pixel:p{797,2}] %[pixel:p{2,597}]' info:
  }
  background() { [ "$(corners "$1")" = "srgba(32,64,96,1) srgba(32,64,96,1)" ]; }
  covered() { ! [[ $(corners "$1") =~ 32,64,96 ]] && drawn "$1"; }
  run fullscreen "$assets"
  windowed() { drawn "$1" && background "$1"; }
  shoot windowed windowed || {
    echo "no window drawn on the background: $(corners windowed)"
    cat "$work/fullscreen.out"
    exit 1
  }
  weston_window=$(xwininfo -root -children | awk '/"Weston Compositor/ { print $1; exit }')
  xdotool windowfocus "$weston_window"
  # The pointer moves twice (Weston takes the second as its place), then the click focuses the game.
  xdotool mousemove 400 300
  sleep 0.5
  xdotool mousemove 410 310
  sleep 0.5
  xdotool click 1
  xdotool key F11
  shoot full covered || { echo "F11 did not cover the output: $(corners full)"; exit 1; }
  xdotool key alt+Return
  shoot back background || { echo "Alt+Enter did not give the window back: $(corners back)"; exit 1; }
  stop fullscreen 0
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
