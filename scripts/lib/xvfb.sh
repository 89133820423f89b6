# shellcheck shell=bash
# Sourced by the scripts and tests that run the built game in a real X window (Xvfb): the one
# X server set-up, and the one way of starting the game in it and finding its window.
#   VELMORA_SCREEN  the virtual screen (default 1280x1024x24)
VELMORA_SCREEN=${VELMORA_SCREEN:-1280x1024x24}
# The game window's title (TForm1's caption), as xdotool searches for it.
VELMORA_WINDOW_NAME='^Velmora$'

# velmora_xvfb COMMAND...: runs COMMAND in an X server of its own (a free display number).
velmora_xvfb() {
  xvfb-run -a -s "-screen 0 $VELMORA_SCREEN" "$@"
}

# velmora_spawn EXE FOLDER: starts the game EXE in the background with FOLDER as its working
# folder, with SDL's dummy audio unless SDL_AUDIODRIVER names a driver; sets pid.
velmora_spawn() {
  (cd "$2" && SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} exec "$1") &
  pid=$!
}

# velmora_start_game EXE FOLDER [SECONDS]: (inside the X server) velmora_spawn, then waits up to
# SECONDS (default 20) for the game's visible window; sets pid and wid. Without a window it says
# so, ends the game and returns 1.
velmora_start_game() {
  local seconds=${3:-20}
  velmora_spawn "$1" "$2"
  wid=$(timeout "$seconds" xdotool search --sync --onlyvisible --name "$VELMORA_WINDOW_NAME" | head -n 1) || true
  if [ -z "$wid" ]; then
    echo "no game window within $seconds s"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
  fi
}
