#!/usr/bin/env bash
# check-windows.sh -- the Windows build as CI checks it, on a Linux machine, after ./test.sh has
# made the Linux build in build/ (its velmora-sim and its window closer are used here):
#   1. scripts/windows.sh: the dependencies, the cross build with its tests, installer and zip;
#      clang-tidy over the files of the windows/ folders;
#   2. the cross-built tests under Wine on Xvfb (CTest), and how many ran, passed, and were left
#      out as Linux-only (CTest's "Disabled") or skipped by the test itself;
#   3. the same galaxy on both systems: velmora-sim's printout for four seeds at 200,000 ticks,
#      Linux's and Windows', the same bytes; and the same glyphs, the engine's font bitmap;
#   4. the game from the unpacked zip, in a folder whose name is not ASCII, under Wine on Xvfb:
#      the logo, then the home system (frames that are not black), status 0 once its window is
#      closed; and a start-up error (a missing texture): its text in a box and on stderr,
#      status 1;
#   5. the installer, silent, under Wine: the program under Program Files, its Start-menu entry
#      and its entry among the installed programs; the installed game starts; the uninstaller,
#      silent, leaves nothing of it behind.
# Steps 4 and 5 run in a Wine prefix of their own, as new as a player's. Pictures of the game
# and the box are left in build-windows/check/.
# WINDOWS_BUILD_DIR (default build-windows), BUILD_DIR (the Linux build, default build) and JOBS
# as in scripts/lib/build.sh; arguments go to scripts/windows.sh.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ROOT/scripts/lib/xvfb.sh"
WINE_RUN=$ROOT/scripts/lib/wine-run.sh

mean() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }
drawn() { [ "$(mean "$1" | awk '{ print ($1 > 0.003) }')" = 1 ]; }
# Normalised RMS difference of two shots (compare exits 1 when they differ; that is fine).
diff_of() { { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p'; }
# Top-level windows named Velmora (the game's and its message box).
velmora_windows() { xwininfo -root -children 2>/dev/null | awk '/"Velmora": \(/ { print $1 }'; }

# --- Inside the X server ----------------------------------------------------------------------
# --game PREFIX EXE SHOTS XCLOSE: the logo, then the home system; closed, status 0.
# --error PREFIX EXE SHOTS XCLOSE: a start-up error's box; closed, status 1.
if [ "${1:-}" = "--game" ] || [ "${1:-}" = "--error" ]; then
  mode=$1 prefix=$2 exe=$3 shots=$4 xclose=$5
  # The game from another folder than its own: it finds its data beside velmora.exe. Its sound
  # through whatever SDL's Windows drivers find (Wine's), or silence, as a player's would.
  (cd / && WINEDEBUG=${WINEDEBUG:--all} exec "$WINE_RUN" "$prefix" "$exe" 2>"$shots/stderr.txt") &
  pid=$!
  wid=$(timeout 90 xdotool search --sync --onlyvisible --name "$VELMORA_WINDOW_NAME" | sed -n 1p) || true
  [ -n "$wid" ] || { echo "no game window within 90 s"; kill "$pid"; exit 1; }
  if [ "$mode" = --game ]; then
    # The logo first: the first frame that is not black.
    for _ in $(seq 100); do
      import -window root "$shots/logo.png"
      drawn "$shots/logo.png" && break
      sleep 0.2
    done
    # Then the home system: a frame unlike the logo (up to a minute on a busy machine), and a few
    # seconds later, with the logo faded out, the picture that is kept.
    for _ in $(seq 120); do
      sleep 0.5
      import -window root "$shots/home.png"
      [ "$(diff_of "$shots/logo.png" "$shots/home.png" | awk '{ print ($1 > 0.05) }')" = 1 ] && break
    done
    sleep 8
    import -window root "$shots/home.png"
  else
    # The box: a second window of the game's, the box's text in it.
    for _ in $(seq 180); do
      [ "$(velmora_windows | wc -l)" -ge 2 ] && break
      sleep 0.5
    done
    sleep 1
    import -window root "$shots/box.png"
  fi
  for w in $(velmora_windows); do "$xclose" "$w" || true; done
  status=0
  wait "$pid" || status=$?
  echo "$status" >"$shots/status"
  exit 0
fi

# --- Outside ----------------------------------------------------------------------------------
cd "$ROOT"
source scripts/lib/build.sh
WINDOWS_BUILD_DIR=${WINDOWS_BUILD_DIR:-build-windows}
export WINDOWS_BUILD_DIR
LINUX_BUILD=$(realpath "$BUILD_DIR")
fail() {
  echo "check-windows: $*" >&2
  exit 1
}
step_start=$(date +%s)
took() {
  local now
  now=$(date +%s)
  echo "check-windows: $1 ($((now - step_start)) s)"
  step_start=$now
}
xclose=$LINUX_BUILD/tests/app/velmora-xclose
linux_sim=$LINUX_BUILD/tools/sim/velmora-sim
[ -x "$xclose" ] && [ -x "$linux_sim" ] || fail "no Linux build in $LINUX_BUILD (./test.sh makes it)"

# 1. The packages.
mapfile -t packages < <(bash scripts/windows.sh "$@")
installer=${packages[0]} zip=${packages[1]}
[ -f "$installer" ] && [ -f "$zip" ] || fail "scripts/windows.sh made no installer and zip"
build=$(realpath "$WINDOWS_BUILD_DIR")
took "built $(basename "$installer") and $(basename "$zip")"
# clang-tidy over the files only the Windows build compiles (the Linux pass checks the rest).
bash scripts/tidy.sh "$build"
took "clang-tidy of the Windows files"

# 2. The tests under Wine.
status=0
velmora_xvfb bash -c "cd '$build' && ctest -j '$JOBS' --output-on-failure" >"$build/ctest.log" 2>&1 || status=$?
summary=$(grep -E '^[0-9]+% tests passed' "$build/ctest.log" || true)
disabled=$(cd "$build" && ctest -N -L linux-only | sed -n 's/^Total Tests: //p')
skipped=$(grep -c '(Skipped)$' "$build/ctest.log" || true)
[ -n "$summary" ] || { tail -n 40 "$build/ctest.log"; fail "CTest gave no summary"; }
failed=$(echo "$summary" | awk '{ print $4 }') run=$(echo "$summary" | awk '{ print $NF }')
echo "check-windows: tests under Wine: $run run, $((run - failed)) passed ($skipped of them skipped by the test), $disabled Linux-only not run"
if [ "$status" -ne 0 ]; then
  sed -n '/The following tests FAILED/,$p' "$build/ctest.log"
  fail "tests failed under Wine (log: $build/ctest.log)"
fi
took "tests"

# 3. The same galaxy: each simulator in its own asset folder, with its default names file.
cmp -s "$LINUX_BUILD/assets/data/StarNames.txt" "$build/assets/data/StarNames.txt" ||
  fail "the two builds generated different star names"
sims=$build/check/sim
mkdir -p "$sims"
for seed in 7 1905 42 20240601; do
  (cd "$LINUX_BUILD/assets" && "$linux_sim" --seed "$seed" --ticks 200000 >"$sims/linux-$seed.txt") &
  linux=$!
  (cd "$build/assets" && "$WINE_RUN" "$build/wine" ../tools/sim/velmora-sim.exe --seed "$seed" --ticks 200000 \
    >"$sims/windows-$seed.txt")
  wait "$linux"
  cmp "$sims/linux-$seed.txt" "$sims/windows-$seed.txt" || fail "seed $seed: the printouts differ ($sims)"
  echo "check-windows: seed $seed, 200000 ticks: the same $(wc -c <"$sims/linux-$seed.txt") bytes on both systems"
done
took "simulations"
# The same glyphs: the engine's font ("Arial", 9 points, on its 256-pixel texture) as Linux
# draws it with the system's fonts and Windows with the game's own (the asset folder's fonts).
"$LINUX_BUILD/tools/fontbitmap/velmora-fontbitmap" "$sims/font-linux.png" >/dev/null
(cd "$build/assets" && "$WINE_RUN" "$build/wine" ../tools/fontbitmap/velmora-fontbitmap.exe "$sims/font-windows.png" \
  >/dev/null)
cmp -s "$sims/font-linux.png" "$sims/font-windows.png" || fail "the engine's font differs between the systems ($sims)"
echo "check-windows: the engine's font bitmap (Arial, 9 points): the same picture on both systems"

# 4. The game from the zip, in a new prefix and a folder named with more than ASCII.
check=$build/check
prefix=$check/wine
rm -rf "$prefix" "$prefix.lock" "$prefix.server.lock" "$check/game" "$check/error" "$check/unpacked"
folder="$check/unpacked/Spiele – Velmora"
mkdir -p "$folder" "$check/game" "$check/error"
unzip -q "$zip" -d "$folder"
game=$folder/$(basename "$zip" .zip)
[ -f "$game/velmora.exe" ] || fail "the zip holds no $(basename "$zip" .zip)/velmora.exe"
velmora_xvfb bash "$ROOT/scripts/check-windows.sh" --game "$prefix" "$game/velmora.exe" "$check/game" "$xclose" ||
  fail "the game from the zip did not run"
[ "$(cat "$check/game/status")" = 0 ] || fail "the game from the zip ended with status $(cat "$check/game/status")"
drawn "$check/game/logo.png" || fail "no logo drawn"
drawn "$check/game/home.png" || fail "no home system drawn"
change=$(diff_of "$check/game/logo.png" "$check/game/home.png")
awk -v d="$change" 'BEGIN { exit !(d > 0.05) }' || fail "the view never changed from the logo (difference $change)"
sound="sound through Wine's devices"
grep -q 'no sound device; playing without sound' "$check/game/stderr.txt" && sound="no sound device: silence"
echo "check-windows: the zip's game: logo (brightness $(mean "$check/game/logo.png")), home system" \
  "(brightness $(mean "$check/game/home.png"), difference $change), $sound, status 0 on close"
# A start-up error: the texture the scene loads first is missing.
broken=$check/unpacked/broken
cp -r "$game" "$broken"
rm "$broken/textures/star.png"
WINEDEBUG=+win velmora_xvfb bash "$ROOT/scripts/check-windows.sh" --error "$prefix" "$broken/velmora.exe" \
  "$check/error" "$xclose" || fail "the broken game did not run"
expected='[AddTexture2] File "textures/star.png" not found.'
[ "$(cat "$check/error/status")" = 1 ] || fail "the start-up error ended with status $(cat "$check/error/status")"
# (Standard error is text there: its lines end in "\r\n".)
[ "$(tr -d '\r' <"$check/error/stderr.txt" | grep -cxF "$expected")" = 1 ] || fail "stderr does not say, once: $expected"
# The box's static text, as Wine made the window (its trace of every window's text).
[ "$(grep -F 'L"Static"' "$check/error/stderr.txt" | grep -cF 'textures/star.png')" -gt 0 ] ||
  fail "the box does not show the text"
echo "check-windows: a missing texture: its text in the box and on stderr, status 1"
took "the game under Wine"

# 5. The installer, silent; the installed game; the uninstaller, silent.
inwine() { WINEPREFIX=$prefix WINEDEBUG=-all wine "$@" </dev/null 2>/dev/null; }
drive=$prefix/drive_c
# The user profiles are left out: fontconfig's cache of font lists stays in each player's
# %LOCALAPPDATA%\fontconfig (shared by every program that uses fontconfig; README, Windows).
before=$(cd "$drive" && find . -path ./users -prune -o -print | sort)
"$WINE_RUN" "$prefix" "$installer" /S
installed="$drive/Program Files/Velmora"
[ -f "$installed/velmora.exe" ] || fail "nothing installed in Program Files/Velmora"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Velmora"
[ -f "$menu/Velmora.lnk" ] || fail "no Start-menu entry Velmora"
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
listed=$(inwine reg query "$uninstall" /v DisplayName) || true
grep -qF 'Velmora' <<<"$listed" || fail "not among the installed programs"
listed=$(inwine reg query "$uninstall" /v DisplayIcon) || true
grep -qF 'velmora.exe' <<<"$listed" || fail "the programs' list shows no icon"
mkdir -p "$check/installed"
velmora_xvfb bash "$ROOT/scripts/check-windows.sh" --game "$prefix" "$installed/velmora.exe" "$check/installed" \
  "$xclose" || fail "the installed game did not run"
[ "$(cat "$check/installed/status")" = 0 ] || fail "the installed game ended with status $(cat "$check/installed/status")"
"$WINE_RUN" "$prefix" "$installed/Uninstall.exe" /S
# The uninstaller runs on from a copy of itself: the folder goes once that copy is done.
for _ in $(seq 120); do
  [ -e "$installed" ] || break
  sleep 0.5
done
[ ! -e "$installed" ] || fail "the uninstaller left $(cd "$installed" && find . | sed -n 1,5p)"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu entry"
! inwine reg query "$uninstall" >/dev/null || fail "the uninstaller left its registry key"
! inwine reg query 'HKLM\Software\The Velmora developers' >/dev/null || fail "the uninstaller left the vendor's key"
after=$(cd "$drive" && find . -path ./users -prune -o -print | sort)
left=$(comm -13 <(echo "$before") <(echo "$after"))
[ -z "$left" ] || fail "the install left behind: $left"
echo "check-windows: installed silently, started, uninstalled silently: nothing left"
took "installer"
echo "check-windows: passed"
