#!/usr/bin/env bash
# Runs the built game in a real X window under Xvfb, once with no window manager and once under
# Openbox (when it is installed): F11 and Alt+Enter must give a client area of the screen's size
# and back to the window's size and place; in fullscreen a click on the map button's place must
# open the map; holding M must open it once and keep it open through the key repeats; and on a
# French layout the key at M's place on a US keyboard must not open it, the M key must.
# Usage: fullscreen_window_test.sh <velmora executable> <asset folder> [SHOT]
# SHOT: where to keep the fullscreen game view of the Openbox run (for docs/dev/).
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$(realpath "$0")")/../../scripts/lib/xvfb.sh"
# shellcheck source=tests/support/scratch_folder.sh
source "$(dirname "$(realpath "$0")")/../support/scratch_folder.sh"

# Inside the X server: the window manager (or none), the game, the keys and the checks. Every
# failed check says what it saw and ends the run with status 1.
# shellcheck disable=SC2317
drive_game() {
  if [ "$wm" = openbox ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window && break; sleep 0.2; done
  fi
  screen=$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  velmora_start_game 20 "$assets" "$exe" || return 1
  # The client area's place and size, "X,Y WxH".
  geometry() {
    xwininfo -id "$wid" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
      /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x "," y " " w "x" h }'
  }
  # settle WANT: waits up to 10 s for the geometry to match the pattern WANT.
  settle() {
    for _ in $(seq 50); do [[ $(geometry) =~ $1 ]] && return 0; sleep 0.2; done
    echo "[$wm] the window is at $(geometry), not $1"
    return 1
  }
  shot() { sleep 0.5; import -window root "$work/$1.png"; }
  # await NAME CHECK...: shoots NAME until CHECK holds, for up to 20 s on a busy machine (the
  # last shot stays for the checks after it).
  await() {
    local name=$1
    shift
    for _ in $(seq 40); do
      shot "$name"
      "$@" && return 0
    done
    return 1
  }
  changed() { velmora_above "$(velmora_difference "$work/$1.png" "$work/$2.png")" "$3"; }
  # map_shown SHOT: SHOT is nearer the map (map.png) than the game view (closed.png).
  map_shown() {
    velmora_above "$(velmora_difference "$work/$1.png" "$work/closed.png")" \
      "$(velmora_difference "$work/$1.png" "$work/map.png")"
  }
  # Past the logo: the game view.
  sleep 6
  windowed=$(geometry)
  echo "[$wm] window $windowed on a $screen screen"
  for keys in F11 alt+Return; do
    xdotool key --window "$wid" "$keys"
    settle "^0,0 $screen\$" || return 1
    xdotool key --window "$wid" "$keys"
    settle "^$windowed\$" || return 1
  done
  echo "[$wm] F11 and Alt+Enter: fullscreen and back"

  # In fullscreen, the map button's place (the button layout for the screen's client size).
  xdotool key --window "$wid" F11
  settle "^0,0 $screen\$" || return 1
  sleep 1
  shot fullscreen
  [ -z "$keep" ] || cp "$work/fullscreen.png" "$keep"
  read -r mx my < <(awk -v s="$screen" 'BEGIN { split(s, d, "x"); size = int(d[2] / 10)
    x = d[1] / 2 + 1.5 * size * 1.1; printf "%d %d\n", int(x + 0.5) + size / 2, d[2] - int(size * 3 / 2) + size / 2 }')
  xdotool mousemove --window "$wid" "$mx" "$my"
  sleep 0.3
  xdotool click --window "$wid" 1
  await map changed fullscreen map 0.01 || { echo "[$wm] a click at the map button ($mx, $my) did not open the map"; return 1; }
  xdotool mousemove --window "$wid" 10 10
  xdotool key --window "$wid" m
  await closed changed map closed 0.01 || { echo "[$wm] M did not close the map"; return 1; }
  echo "[$wm] the map button's place in fullscreen opens the map"

  # Held (the X server repeats the key 25 times a second after 0.66 s), M opens the map once:
  # every shot while it is held shows the map.
  xdotool keydown --window "$wid" m
  await held1 map_shown held1 || { echo "[$wm] M held did not open the map"; xdotool keyup m; return 1; }
  for held in held2 held3; do
    shot "$held"
    map_shown "$held" || { echo "[$wm] while M is held the map is not open ($held)"; xdotool keyup m; return 1; }
  done
  xdotool keyup --window "$wid" m
  xdotool key --window "$wid" m
  await closed changed held3 closed 0.01 || { echo "[$wm] M did not close the map after the hold"; return 1; }
  echo "[$wm] a held M opened the map once"

  # A French layout: the M key (where ; is on a US keyboard) opens the map, the key at the US
  # M's place (a comma there) does not.
  setxkbmap fr
  xdotool key --window "$wid" comma
  shot comma
  if map_shown comma; then echo "[$wm] the key at the US M's place opened the map"; return 1; fi
  xdotool key --window "$wid" m
  await french_m map_shown french_m || { echo "[$wm] M on a French layout did not open the map"; return 1; }
  setxkbmap us
  echo "[$wm] on a French layout M goes by its letter"
  kill "$pid"
  wait "$pid" || true
}

exe=$(realpath "$1")
assets=$(realpath "$2")
keep=${3:+$(realpath -m "$3")}
velmora_scratch_folder fullscreen-window
managers=(none)
if command -v openbox >/dev/null; then managers+=(openbox); else echo "Openbox is not installed: only the run without a window manager"; fi
for wm in "${managers[@]}"; do
  velmora_in_xvfb exe="$exe" assets="$assets" work="$work" wm="$wm" keep="$([ "$wm" = openbox ] && echo "$keep")" drive_game
done
echo "fullscreen window test passed"
