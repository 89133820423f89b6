# shellcheck shell=bash
# Sourced by the scripts and tests that run the built game in a real X window (Xvfb): the one
# X server set-up, the one way of running a script's part inside it, of starting the game there
# and finding its window, and the shots' measures the checks share.
#   VELMORA_SCREEN  the virtual screen (default 1280x1024x24)
VELMORA_SCREEN=${VELMORA_SCREEN:-1280x1024x24}
# The game window's title (TForm1's caption), as xdotool searches for it.
VELMORA_WINDOW_NAME='^Velmora$'
VELMORA_XVFB_LIB=$(realpath "${BASH_SOURCE[0]}")

# velmora_in_xvfb [NAME=VALUE...] COMMAND [ARG...]: runs COMMAND in an X server of its own (a
# free display number) and returns its status. COMMAND may be a function of the calling script:
# it runs in a new bash (set -euo pipefail) that has every function the caller has defined and
# this file's settings, and of the caller's variables only those exported or named here as
# NAME=VALUE settings.
velmora_in_xvfb() {
  local settings=()
  while [[ $# -gt 0 && $1 =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
    settings+=("$1")
    shift
  done
  [ $# -gt 0 ] || { echo "velmora_in_xvfb: no command" >&2; return 2; }
  # (The functions go as an argument: bash exports none that a caller did not mark.)
  # shellcheck disable=SC2016
  xvfb-run -a -s "-screen 0 $VELMORA_SCREEN" env "${settings[@]}" bash -c \
    'set -euo pipefail; source "$1"; eval "$2"; shift 2; "$@"' velmora-xvfb "$VELMORA_XVFB_LIB" "$(declare -f)" "$@"
}

# velmora_spawn FOLDER COMMAND [ARG...]: starts COMMAND (the game, or what runs it) in the
# background with FOLDER as its working folder, with SDL's dummy audio unless SDL_AUDIODRIVER
# names a driver; sets pid.
velmora_spawn() {
  local folder=$1
  shift
  (cd "$folder" && SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} exec "$@") &
  pid=$!
}

# velmora_wait_window SECONDS: (inside the X server) waits up to SECONDS for the game's visible
# window and sets wid. Without a window it says so, ends the game (pid) and returns 1.
velmora_wait_window() {
  wid=$(timeout "$1" xdotool search --sync --onlyvisible --name "$VELMORA_WINDOW_NAME" | sed -n 1p) || true
  if [ -z "$wid" ]; then
    echo "no game window within $1 s"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
  fi
}

# velmora_start_game SECONDS FOLDER COMMAND [ARG...]: velmora_spawn, then velmora_wait_window;
# sets pid and wid.
velmora_start_game() {
  local seconds=$1
  shift
  velmora_spawn "$@"
  velmora_wait_window "$seconds"
}

# velmora_top_windows TEXT: (inside the X server) the top-level windows whose line in xwininfo's
# list holds TEXT ('"Velmora":' names the game's window and its message box; the game's alone
# has a class, '"Velmora": ("velmora"', the box none, '"Velmora": ()').
velmora_top_windows() {
  xwininfo -root -children 2>/dev/null | awk -v m="$1" 'index($0, m) { print $1 }'
}

# velmora_mean SHOT: the mean brightness of a picture, 0 (black) to 1.
velmora_mean() {
  convert "$1" -colorspace Gray -format '%[fx:mean]' info:
}

# velmora_drawn SHOT: true when the picture is not black (a frame was drawn).
velmora_drawn() {
  awk -v m="$(velmora_mean "$1")" 'BEGIN { exit !(m > 0.003) }'
}

# velmora_difference SHOT SHOT: the normalised RMS difference of two pictures of one size.
velmora_difference() {
  # (compare exits 1 when they differ; that is fine.)
  { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p'
}

# velmora_above VALUE LIMIT: true when the number VALUE is above LIMIT.
velmora_above() {
  awk -v v="$1" -v l="$2" 'BEGIN { exit !(v > l) }'
}
