#!/usr/bin/env bash
# The game at the edges of its life in a real X window (Xvfb): SIGTERM, SIGINT and SIGKILL
# while a start-up error box is on screen end the game at once and take the box with it; after
# the box is closed the idle window is black whenever it is uncovered or resized; closing it
# ends the program with status 1 (the game never started), the box's text printed once on
# stderr. In play, SIGTERM and SIGINT end the game as closing its window does, with status 0.
# Usage: real_window_edges_test.sh <velmora> <asset folder> <velmora-xclose> <velmora-xcover>
set -euo pipefail
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$(realpath "$0")")/../../scripts/lib/xvfb.sh"
# shellcheck source=tests/support/scratch_folder.sh
source "$(dirname "$(realpath "$0")")/../support/scratch_folder.sh"

# Inside the X server: the game's ends, each as a run of its own.
# shellcheck disable=SC2317 # (called by name, in the X server)
play_edges() {
  # Job control: a background job of a script would otherwise start with SIGINT ignored.
  set -m
  broken=$work/broken
  cp -r "$assets" "$broken"
  rm "$broken/textures/star.png"
  fail() {
    echo "FAIL: $*"
    echo "the game's standard error:"
    cat "$work/stderr" 2>/dev/null || true
    exit 1
  }
  now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
  # A signal ends the game within a fraction of a second on an idle machine (the times are
  # printed); the limit only tells "ended" from "waits for the box to be closed", and leaves
  # room for a shared machine under load, where a process may wait seconds for a core.
  limit=10000
  # Top-level windows named Velmora: the game's has a class, its message box has none (and
  # a UTF-8 name that xdotool does not see).
  visible() { velmora_top_windows '"Velmora":' | sed -n 1p; }
  box_window() { velmora_top_windows '"Velmora": ()' | sed -n 1p; }
  game_window() { velmora_top_windows '"Velmora": ("velmora"' | sed -n 1p; }
  # A process that is gone, or a zombie waiting for a parent that does not reap.
  gone() { local s; s=$(ps -o stat= -p "$1" 2>/dev/null || true); [ -z "$s" ] || [ "${s:0:1}" = Z ]; }
  # Waits for the game (pid) to end and sets status; a game still there after the limit is
  # killed and the test fails.
  wait_end() {
    local t0
    t0=$(now_ms)
    until gone "$pid"; do
      if [ $(( $(now_ms) - t0 )) -ge "$limit" ]; then
        kill -9 "$pid" $(pgrep -P "$pid") 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        fail "the game still ran $limit ms after $1"
      fi
      sleep 0.02
    done
    status=0
    wait "$pid" || status=$?
  }
  # launch <folder> <box_window|game_window>: starts the game there (pid) and waits for that
  # window (win). On a loaded machine Xvfb now and then refuses a connection: a start that
  # lost its display, or whose box did not show within a minute, is retried.
  launch() {
    local try
    for try in 1 2 3; do
      velmora_spawn "$1" "$exe" 2>"$work/stderr"
      for _ in $(seq 300); do
        win=$("$2")
        [ -n "$win" ] && return 0
        gone "$pid" && break
        sleep 0.2
      done
      echo "no $2 on try $try: $(tr '\n' ' ' <"$work/stderr")"
      kill -9 "$pid" $(pgrep -P "$pid") 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    done
    fail "no $2"
  }

  for sig in TERM INT KILL; do
    launch "$broken" box_window
    child=$(pgrep -P "$pid" | sed -n 1p || true)
    start=$(now_ms)
    kill -s "$sig" "$pid"
    wait_end "SIG$sig"
    elapsed=$(( $(now_ms) - start ))
    for _ in $(seq 1000); do
      { [ -z "$child" ] || gone "$child"; } && break
      sleep 0.01
    done
    elapsed_box=$(( $(now_ms) - start ))
    for _ in $(seq 100); do
      [ -z "$(visible)" ] && break
      sleep 0.1
    done
    echo "SIG$sig during the box: status $status after ${elapsed} ms, its process gone after ${elapsed_box} ms"
    if [ "$sig" = KILL ]; then expected=137; else expected=1; fi
    [ "$status" -eq "$expected" ] || fail "status $status, expected $expected"
    [ "$elapsed" -lt "$limit" ] || fail "SIG$sig took ${elapsed} ms"
    [ -z "$child" ] || gone "$child" || fail "the box's process $child is left"
    [ -z "$(visible)" ] || fail "a window is left on screen"
    [ "$elapsed_box" -lt "$limit" ] || fail "the box's process stayed ${elapsed_box} ms"
  done

  # The box closed: the idle window is black where the box was, and stays black under
  # whatever passes over it and when it is resized.
  launch "$broken" box_window
  box=$win
  "$xclose" "$box"
  sleep 1
  [ -z "$(box_window)" ] || fail "the box did not close"
  wid=$(game_window)
  [ -n "$wid" ] || fail "no idle window"
  import -window "$wid" "$work/after-box.png"
  "$xcover" "$wid"
  sleep 0.5
  import -window "$wid" "$work/uncovered.png"
  xdotool windowsize "$wid" 400 300
  sleep 0.5
  import -window "$wid" "$work/resized.png"
  start=$(now_ms)
  "$xclose" "$wid"
  wait_end "its window was closed"
  echo "idle window closed: status $status after $(( $(now_ms) - start )) ms"
  [ "$status" -eq 1 ] || fail "a failed start ended with status $status"
  # The box's text went to stderr as well, once, as the box shows it.
  [ "$(grep -c '^\[AddTexture2\] File "textures/star.png" not found\.$' "$work/stderr")" -eq 1 ] ||
    fail "the box's text is not on stderr once"

  # In play (the window is shown once start-up is through), a signal closes the game.
  for sig in TERM INT; do
    launch "$assets" game_window
    # The window is shown at once; the game is in play once frames (the logo) appear in it.
    for _ in $(seq 120); do
      import -window "$win" "$work/probe.png" 2>/dev/null &&
        velmora_above "$(velmora_mean "$work/probe.png")" 0.005 && break
      sleep 0.5
    done
    sleep 0.5
    start=$(now_ms)
    kill -s "$sig" "$pid"
    wait_end "SIG$sig"
    elapsed=$(( $(now_ms) - start ))
    echo "SIG$sig in play: status $status after ${elapsed} ms"
    [ "$status" -eq 0 ] || fail "status $status after a game that ran"
    [ "$elapsed" -lt "$limit" ] || fail "SIG$sig took ${elapsed} ms"
  done
}

exe=$(realpath "$1")
assets=$(realpath "$2")
xclose=$(realpath "$3")
xcover=$(realpath "$4")
velmora_scratch_folder real-window-edges
velmora_in_xvfb exe="$exe" assets="$assets" work="$work" xclose="$xclose" xcover="$xcover" play_edges

# Brightest value of a shot (0 = all black), and its size.
brightest() { convert "$1" -colorspace Gray -format '%[fx:maxima]' info:; }
for shot in after-box uncovered resized; do
  b=$(brightest "$work/$shot.png")
  size=$(identify -format '%wx%h' "$work/$shot.png")
  echo "$shot idle window: $size, brightest $b"
  awk -v b="$b" 'BEGIN { exit !(b < 0.02) }' || { echo "FAIL: the $shot idle window is not black"; exit 1; }
done
[ "$(identify -format '%wx%h' "$work/resized.png")" = 400x300 ] || { echo "FAIL: the window was not resized"; exit 1; }
echo "real window edges test passed"
