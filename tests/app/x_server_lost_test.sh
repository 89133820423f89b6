#!/usr/bin/env bash
# The X server going away mid-game: the game's own line on standard error, then Xlib's, and
# exit status 1. The game runs in an X server of this test's own (Xvfb), which the test ends
# once the game's window is up.
# Usage: x_server_lost_test.sh <velmora> <asset folder>
set -euo pipefail
# shellcheck source=tests/support/scratch_folder.sh
source "$(dirname "$(realpath "$0")")/../support/scratch_folder.sh"
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "$(realpath "$0")")/../../scripts/lib/xvfb.sh"
exe=$(realpath "$1")
assets=$(realpath "$2")
velmora_scratch_folder x-server-lost
fail() {
  echo "FAIL: $*"
  exit 1
}

# A free display number, as the server itself chooses it.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 "$VELMORA_SCREEN" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 30 -u "$fd" number || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$number"
trap 'kill "$xvfb" 2>/dev/null || true' EXIT

velmora_spawn "$assets" "$exe" 2>"$work/err"
velmora_wait_window 60 || fail "no window: $(cat "$work/err")"
kill "$xvfb"
wait "$xvfb" || true
status=0
timeout 30 tail --pid="$pid" -f /dev/null || fail "the game did not end with its X server"
wait "$pid" || status=$?
echo "status $status, stderr:"
cat "$work/err"
[ "$status" -eq 1 ] || fail "status $status"
first=$(grep -v '^Velmora: no sound device' "$work/err" | sed -n 1p)
[ "$first" = 'Velmora: the connection to the X server was lost; the game ends.' ] || fail "not the game's line first"
# Xlib says it one of two ways, by what the broken connection's last read returned.
grep -qE "^(X connection to $DISPLAY broken|XIO: +fatal IO error .* on X server \"$DISPLAY\")" "$work/err" ||
  fail "no line of Xlib's"
echo "X server lost test passed"
