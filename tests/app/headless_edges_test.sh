#!/usr/bin/env bash
# The built game without an X server: with no display and no driver asked for it says so in
# one line and exits 1 at once; with SDL's offscreen driver asked for it runs as the tests and
# benchmarks need (here a failed start: its first error and the data folder on stderr, then
# an idle invisible window), and SIGTERM ends it with status 1, the game never having started;
# a GLU library that does not load is named with the loader's reason.
# Usage: headless_edges_test.sh <velmora> <asset folder>
set -euo pipefail
# shellcheck source=tests/support/scratch_folder.sh
source "$(dirname "$(realpath "$0")")/../support/scratch_folder.sh"

exe=$(realpath "$1")
assets=$(realpath "$2")
velmora_scratch_folder headless-edges
fail() {
  echo "FAIL: $*"
  exit 1
}
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# wait_for_error TEXT: waits up to a minute until the game started as $pid has written TEXT to
# $work/err, or has ended.
wait_for_error() {
  for _ in $(seq 600); do
    grep -q "$1" "$work/err" && return
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
}

# No display: DISPLAY unset, or naming a display nobody serves.
for display in unset :9999; do
  if [ "$display" = unset ]; then
    setting=(-u DISPLAY)
    expected='no display (DISPLAY and WAYLAND_DISPLAY are unset)'
  else
    setting=(DISPLAY="$display")
    expected="no display (cannot reach DISPLAY=$display)"
  fi
  status=0
  (cd "$assets" && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${setting[@]}" SDL_AUDIODRIVER=dummy \
      timeout 20 "$exe") >"$work/out" 2>"$work/err" || status=$?
  echo "DISPLAY $display: status $status, stderr: $(cat "$work/err")"
  [ "$status" -eq 1 ] || fail "status $status"
  [ "$(cat "$work/err")" = "Velmora cannot open its window: $expected." ] || fail "not the one line expected"
  [ ! -s "$work/out" ] || fail "something on stdout"
done

# Offscreen asked for: a broken asset folder shows its first error and the folder it read,
# then the game idles until a signal ends it.
cp -r "$assets" "$work/broken"
rm "$work/broken/textures/star.png"
(cd "$work/broken" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy exec "$exe" 2>"$work/err") &
pid=$!
wait_for_error 'star.png'
grep -q '\[AddTexture2\] File "textures/star.png" not found.' "$work/err" || fail "no error text: $(cat "$work/err")"
# After the error, the folder the data was read from (the one line a failed start adds).
for _ in $(seq 100); do
  grep -q '^Velmora read its data from ' "$work/err" && break
  sleep 0.1
done
grep -qxF "Velmora read its data from $work/broken." "$work/err" || fail "no data folder line: $(cat "$work/err")"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the offscreen game did not stay up"
start=$(now_ms)
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
elapsed=$(( $(now_ms) - start ))
echo "offscreen, failed start, SIGTERM: status $status after $elapsed ms"
[ "$status" -eq 1 ] || fail "status $status after a failed start"
# Well within a second on an idle machine; the limit leaves room for a shared, loaded one.
[ "$elapsed" -lt 10000 ] || fail "SIGTERM took $elapsed ms"

# A GLU library that cannot be loaded (a broken install: the file found first is no library):
# the game says it draws through shaders instead; when that path cannot start either, the error
# names the missing entry points with the loader's reason, then the shader path's failure.
mkdir -p "$work/glu"
: >"$work/glu/libGLU.so.1"
: >"$work/glu/libGLU.so"
(cd "$assets" && LD_LIBRARY_PATH="$work/glu" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy exec "$exe" 2>"$work/err") &
pid=$!
wait_for_error 'CreateGLWindow'
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" || true
echo "broken GLU: $(grep -m 1 '^\[CreateGLWindow\]' "$work/err")"
head -n 1 "$work/err" | grep -q '^No GL 1.2 compatibility context (GL entry points missing: glu.*): drawing through shaders\.$' ||
  fail "no line on the fallback: $(cat "$work/err")"
grep -m 1 '^\[CreateGLWindow\]' "$work/err" |
  grep -q '^\[CreateGLWindow\] GL entry points missing: glu.* ('"$work"'/glu/libGLU.so.1: [^)]*); .*shader path' ||
  fail "no loader's reason: $(cat "$work/err")"

# The shader path asked for, which cannot start: the error names it, and the failed start ends
# with status 1.
(cd "$assets" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy exec "$exe" --renderer=shaders 2>"$work/err") &
pid=$!
wait_for_error 'CreateGLWindow'
kill -TERM "$pid" 2>/dev/null || true
status=0
wait "$pid" || status=$?
echo "--renderer=shaders: status $status, $(head -n 1 "$work/err")"
[ "$status" -eq 1 ] || fail "--renderer=shaders ended with status $status"
head -n 1 "$work/err" | grep -q '^\[CreateGLWindow\] .*shader path' || fail "no shader path error: $(cat "$work/err")"
echo "headless edges test passed"
