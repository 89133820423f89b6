#!/usr/bin/env bash
# check-windows.sh -- the Windows build as CI checks it, on a Linux machine, after ./test.sh has
# made the Linux build in build/ (its velmora-sim and its window closer are used here):
#   1. scripts/windows.sh: the dependencies, the cross build with its tests, installer and zip;
#      clang-tidy over the files of the windows/ folders;
#   2. the cross-built tests under Wine on Xvfb (CTest), and how many ran, passed, and were left
#      out as Linux-only (CTest's "Disabled") or skipped by the test itself;
#   3. the same galaxy on both systems: velmora-sim's printout for four seeds at 200,000 ticks,
#      Linux's and Windows', the same bytes; and the same glyphs, the engine's font bitmap;
#   4. the zip's files (no Linux icon theme, each licence a .txt file, the player's README.txt
#      with CRLF line ends, the program named "Velmora" in its version resource, velmora.com
#      beside velmora.exe); the game from the unpacked zip, in a folder whose name is not ASCII,
#      under Wine on Xvfb: the logo, then the home system (frames that are not black), status 0
#      once its window is closed, on the game's own choice of drawing path and on the shaders; a start-up error (a missing texture): its text in a box and on
#      stderr, status 1; velmora.exe copied alone: each folder named once, no build tree, the
#      advice; at a command prompt of code page 437, --help naming a folder "Spiele für Zoë" in
#      those characters (velmora.exe, and velmora.com, which cmd runs for "velmora", with the
#      arguments as typed and the game's status), the same bytes to a pipe; and --help started
#      with no console (as a shortcut starts it) in the box, status 0;
#   5. the installer, silent, under Wine: the program under Program Files, its Start-menu entry
#      and its entry among the installed programs (with its folder and size); the installed game
#      starts, and an uninstall while it runs removes nothing and ends with status 2; the
#      uninstaller, silent, has left nothing of it behind when it returns; a reinstall goes to
#      the folder the last install chose; one into another folder leaves nothing in the old one;
#      the uninstaller run in place (_?=) has removed the rest when it returns.
# Steps 4 and 5 run in a Wine prefix of their own, as new as a player's. Pictures of the game
# and the box are left in build-windows/check/.
# WINDOWS_BUILD_DIR (default build-windows), BUILD_DIR (the Linux build, default build) and JOBS
# as in scripts/lib/build.sh; arguments go to scripts/windows.sh.
set -euo pipefail
# shellcheck source=scripts/lib/build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
# shellcheck source=scripts/lib/xvfb.sh
source "$VELMORA_ROOT/scripts/lib/xvfb.sh"
WINE_RUN=$VELMORA_ROOT/scripts/lib/wine-run.sh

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

# --- Inside the X server: the game under Wine --------------------------------------------------
# (Called by name, in the X server, with the settings prefix, exe, shots, xclose and renderer:
# the Wine prefix, the game's velmora.exe, the folder for its pictures, stderr and status, the
# closer, and the drawing path to ask for, or none.)
# shellcheck disable=SC2317,SC2154
# wine_game PLAY: starts the game from another folder than its own (it finds its data beside
# velmora.exe), its sound through whatever SDL's Windows drivers find (Wine's), or silence, as a
# player's would; runs PLAY; closes its windows and writes its status.
wine_game() {
  local no_dummy=()
  [ -n "${SDL_AUDIODRIVER:-}" ] || no_dummy=(env -u SDL_AUDIODRIVER)
  velmora_spawn / "${no_dummy[@]}" "$WINE_RUN" "$prefix" "$exe" ${renderer:+"--renderer=$renderer"} 2>"$shots/stderr.txt"
  velmora_wait_window 90 || return 1
  "$1"
  local w status=0
  for w in $(velmora_top_windows '"Velmora": ('); do "$xclose" "$w" || true; done
  wait "$pid" || status=$?
  echo "$status" >"$shots/status"
}
# shellcheck disable=SC2317
# The logo first (the first frame that is not black), then the home system: a frame unlike the
# logo (up to a minute on a busy machine), and a few seconds later, with the logo faded out, the
# picture that is kept.
logo_then_home() {
  for _ in $(seq 100); do
    import -window root "$shots/logo.png"
    velmora_drawn "$shots/logo.png" && break
    sleep 0.2
  done
  for _ in $(seq 120); do
    sleep 0.5
    import -window root "$shots/home.png"
    velmora_above "$(velmora_difference "$shots/logo.png" "$shots/home.png")" 0.05 && break
  done
  sleep 8
  import -window root "$shots/home.png"
}
# shellcheck disable=SC2317
# The box: a second window of the game's, the box's text in it.
error_box() {
  for _ in $(seq 180); do
    [ "$(velmora_top_windows '"Velmora": (' | wc -l)" -ge 2 ] && break
    sleep 0.5
  done
  sleep 1
  import -window root "$shots/box.png"
}
# shellcheck disable=SC2317,SC2154
# The home system, then the silent uninstaller while the game runs, in place (_?=) and as a
# player runs it: velmora.exe and Uninstall.exe are still there afterwards ("kept", else
# "removed", in $shots/uninstalled); the two statuses in $shots/uninstall-status.
home_then_uninstall() {
  logo_then_home
  local status=0 plain=0
  in_cmd '"C:\Program Files\Velmora\Uninstall.exe" /S _?=C:\Program Files\Velmora' || status=$?
  "$WINE_RUN" "$prefix" "$(dirname "$exe")/Uninstall.exe" /S || plain=$?
  echo "$status $plain" >"$shots/uninstall-status"
  if [ -f "$exe" ] && [ -f "$(dirname "$exe")/Uninstall.exe" ]; then echo kept >"$shots/uninstalled"; else
    echo removed >"$shots/uninstalled"
  fi
}
# shellcheck disable=SC2317,SC2154
# --help as a shortcut or Explorer starts the game (no console, no standard streams): its text in
# the box (Wine's trace of every window's text in $shots/trace.txt), the box closed, the status.
help_without_console() {
  velmora_spawn "$(dirname "$exe")" env WINEDEBUG=+win "$WINE_RUN" "$prefix" start /wait velmora.exe --help \
    2>"$shots/trace.txt" >/dev/null
  for _ in $(seq 120); do
    [ -n "$(velmora_top_windows '"Velmora": (')" ] && break
    sleep 0.5
  done
  sleep 1
  import -window root "$shots/help-box.png"
  local w status=0
  for w in $(velmora_top_windows '"Velmora": ('); do "$xclose" "$w" || true; done
  wait "$pid" || status=$?
  echo "$status" >"$shots/status"
}
# in_cmd LINE: LINE run by cmd in the players' prefix, as written (Wine would quote each argument
# of its own command line again, and NSIS reads _?= unquoted); its status.
in_cmd() {
  local bat=$prefix/drive_c/velmora-check.bat status=0
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$bat"
  "$WINE_RUN" "$prefix" cmd /c 'C:\velmora-check.bat' || status=$?
  rm -f "$bat"
  return "$status"
}
# shellcheck disable=SC2317,SC2154
# The game started in its own folder (as a shortcut or Explorer starts it), which has no data:
# its text (on stderr as in its box), the box closed, the status.
wine_box_in_own_folder() {
  velmora_spawn "$(dirname "$exe")" "$WINE_RUN" "$prefix" "$exe" 2>"$shots/stderr.txt"
  for _ in $(seq 180); do
    grep -q 'cannot find its data' "$shots/stderr.txt" && break
    sleep 0.5
  done
  sleep 2
  local w status=0
  for w in $(velmora_top_windows '"Velmora": ('); do "$xclose" "$w" || true; done
  for _ in $(seq 60); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" || status=$?
  echo "$status" >"$shots/status"
}
# play_from EXE SHOTS [PLAY [RENDERER]]: the game's logo and home system (or PLAY), from EXE in
# the players' prefix, on the drawing path RENDERER (default: the game's choice); status 0.
play_from() {
  mkdir -p "$2"
  velmora_in_xvfb prefix="$prefix" exe="$1" shots="$2" xclose="$xclose" WINE_RUN="$WINE_RUN" renderer="${4:-}" \
    wine_game "${3:-logo_then_home}" || fail "the game ($1) did not run"
  [ "$(cat "$2/status")" = 0 ] || fail "the game ($1) ended with status $(cat "$2/status")"
}
# The FileDescription of an executable's version resource (its UTF-16 strings, the value after
# the name): what Task Manager and the volume mixer call the program.
file_description() { strings -el "$1" | grep -A1 -x FileDescription | sed -n 2p; }

# --- 1. The packages ---------------------------------------------------------------------------
build_packages() {
  mapfile -t packages < <(bash scripts/windows.sh "$@")
  installer=${packages[0]} zip=${packages[1]}
  if [ ! -f "$installer" ] || [ ! -f "$zip" ]; then fail "scripts/windows.sh made no installer and zip"; fi
  build=$(realpath "$WINDOWS_BUILD_DIR")
  took "built $(basename "$installer") and $(basename "$zip")"
  # clang-tidy over the files only the Windows build compiles (the Linux pass checks the rest).
  bash scripts/tidy.sh "$build"
  took "clang-tidy of the Windows files"
}

# --- 2. The tests under Wine -------------------------------------------------------------------
test_under_wine() {
  local status=0 summary disabled skipped failed run
  velmora_in_xvfb ctest --test-dir "$build" -j "$JOBS" --output-on-failure >"$build/ctest.log" 2>&1 || status=$?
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
}

# --- 3. The same galaxy and the same glyphs on both systems ------------------------------------
compare_systems() {
  local sims=$build/check/sim seed linux
  # Each simulator in its own asset folder, with its default names file.
  cmp -s "$LINUX_BUILD/assets/data/StarNames.txt" "$build/assets/data/StarNames.txt" ||
    fail "the two builds generated different star names"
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
  # The engine's font ("Arial", 9 points, on its 256-pixel texture) as Linux draws it with the
  # system's fonts and Windows with the game's own (the asset folder's fonts).
  "$LINUX_BUILD/tools/fontbitmap/velmora-fontbitmap" "$sims/font-linux.png" >/dev/null
  (cd "$build/assets" && "$WINE_RUN" "$build/wine" ../tools/fontbitmap/velmora-fontbitmap.exe "$sims/font-windows.png" \
    >/dev/null)
  cmp -s "$sims/font-linux.png" "$sims/font-windows.png" || fail "the engine's font differs between the systems ($sims)"
  echo "check-windows: the engine's font bitmap (Arial, 9 points): the same picture on both systems"
}

# --- 4. The game from the zip, in a new prefix and a folder named with more than ASCII ---------
# The zip's files (unpacked in $game): Windows' own, nothing of a Linux desktop's.
check_zip_files() {
  local listed bare lines crlf description
  listed=$(cd "$game" && find . -type f | sort)
  ! grep -q '^\./icons/' <<<"$listed" || fail "the zip holds the Linux icon theme's folder"
  bare=$(grep '^\./licenses/' <<<"$listed" | grep -v '/[^/]*[.][^/]*$' || true)
  [ -z "$bare" ] || fail "licence files without an extension: $bare"
  grep -q '^\./licenses/.*[.]txt$' <<<"$listed" || fail "no licence files"
  [ -f "$game/README.txt" ] || fail "the zip holds no README.txt"
  lines=$(wc -l <"$game/README.txt") crlf=$(grep -c $'\r$' "$game/README.txt" || true)
  if [ "$lines" = 0 ] || [ "$lines" != "$crlf" ]; then fail "README.txt: $crlf of $lines lines end in CRLF"; fi
  [ -f "$game/velmora.com" ] || fail "the zip holds no velmora.com beside velmora.exe"
  description=$(file_description "$game/velmora.exe")
  [ "$description" = Velmora ] || fail "velmora.exe's FileDescription is \"$description\""
  echo "check-windows: the zip: $(wc -l <<<"$listed") files, no icon theme, licences as .txt, README.txt" \
    "($lines CRLF lines), FileDescription \"$description\", velmora.com"
}
check_zip_game() {
  local folder game change sound broken expected
  rm -rf "$prefix" "$prefix.lock" "$prefix.server.lock" "$check/game" "$check/error" "$check/unpacked"
  folder="$check/unpacked/Spiele – Velmora"
  mkdir -p "$folder" "$check/error"
  unzip -q "$zip" -d "$folder"
  game=$folder/$(basename "$zip" .zip)
  [ -f "$game/velmora.exe" ] || fail "the zip holds no $(basename "$zip" .zip)/velmora.exe"
  check_zip_files
  play_from "$game/velmora.exe" "$check/game"
  velmora_drawn "$check/game/logo.png" || fail "no logo drawn"
  velmora_drawn "$check/game/home.png" || fail "no home system drawn"
  change=$(velmora_difference "$check/game/logo.png" "$check/game/home.png")
  velmora_above "$change" 0.05 || fail "the view never changed from the logo (difference $change)"
  sound="sound through Wine's devices"
  grep -q 'no sound device; playing without sound' "$check/game/stderr.txt" && sound="no sound device: silence"
  echo "check-windows: the zip's game: logo (brightness $(velmora_mean "$check/game/logo.png")), home system" \
    "(brightness $(velmora_mean "$check/game/home.png"), difference $change), $sound, status 0 on close"
  # The same on the shader path (a 3.3 core context through Wine's WGL).
  play_from "$game/velmora.exe" "$check/game-shaders" logo_then_home shaders
  velmora_drawn "$check/game-shaders/home.png" || fail "--renderer=shaders: no home system drawn"
  change=$(velmora_difference "$check/game-shaders/logo.png" "$check/game-shaders/home.png")
  velmora_above "$change" 0.05 || fail "--renderer=shaders: the view never changed from the logo (difference $change)"
  echo "check-windows: the zip's game with --renderer=shaders: logo, home system (brightness" \
    "$(velmora_mean "$check/game-shaders/home.png"), difference $change), status 0 on close"
  # A start-up error: the texture the scene loads first is missing.
  broken=$check/unpacked/broken
  cp -r "$game" "$broken"
  rm "$broken/textures/star.png"
  WINEDEBUG=+win velmora_in_xvfb prefix="$prefix" exe="$broken/velmora.exe" shots="$check/error" xclose="$xclose" \
    WINE_RUN="$WINE_RUN" wine_game error_box || fail "the broken game did not run"
  expected='[AddTexture2] File "textures/star.png" not found.'
  [ "$(cat "$check/error/status")" = 1 ] || fail "the start-up error ended with status $(cat "$check/error/status")"
  # (Standard error is text there: its lines end in "\r\n".)
  [ "$(tr -d '\r' <"$check/error/stderr.txt" | grep -cxF "$expected")" = 1 ] || fail "stderr does not say, once: $expected"
  # The box's static text, as Wine made the window (its trace of every window's text).
  [ "$(grep -F 'L"Static"' "$check/error/stderr.txt" | grep -cF 'textures/star.png')" -gt 0 ] ||
    fail "the box does not show the text"
  echo "check-windows: a missing texture: its text in the box and on stderr, status 1"
  check_exe_alone
  check_console
  took "the game under Wine"
}

# velmora.exe copied alone to a folder (a player's Desktop), started there: the box names that
# folder once, no build tree's, and says what to do.
check_exe_alone() {
  local alone=$check/unpacked/Desktop text
  mkdir -p "$alone" "$check/alone"
  cp "$game/velmora.exe" "$alone/"
  velmora_in_xvfb prefix="$prefix" exe="$alone/velmora.exe" shots="$check/alone" xclose="$xclose" \
    WINE_RUN="$WINE_RUN" wine_box_in_own_folder || fail "velmora.exe alone did not run"
  [ "$(cat "$check/alone/status")" = 1 ] || fail "velmora.exe alone ended with status $(cat "$check/alone/status")"
  text=$(tr -d '\r' <"$check/alone/stderr.txt" | sed -n '/cannot find its data/,/reinstall Velmora/p')
  grep -qF 'Unpack the whole zip' <<<"$text" || fail "velmora.exe alone: no advice in: $text"
  [ "$(grep -c 'Desktop$' <<<"$text")" = 1 ] || fail "velmora.exe alone: its folder not named once: $text"
  ! grep -qi 'assets' <<<"$text" || fail "velmora.exe alone: a build tree's folder named: $text"
  echo "check-windows: velmora.exe alone: its folder named once, no build tree, the advice to unpack or reinstall"
}

# The console: velmora.exe and velmora.com at a command prompt of code page 437, in a terminal
# (the console Wine makes for one), in a folder named as a player's might be; it holds the
# game's programs and its names file, so --help names it as the data folder.
# screen_text TYPESCRIPT: the terminal's text as shown (Wine's console writes a space as "erase,
# one to the right").
screen_text() { sed -e 's/\x1b\[K\x1b\[1C/ /g' -e 's/\x1b\[[0-9;?]*[a-zA-Z]//g' -e 's/\r//g' "$1"; }
# at_prompt FOLDER LINE: LINE at a cmd prompt of code page 437 in FOLDER; its typescript.
at_prompt() {
  (cd "$1" && WINEPREFIX=$prefix WINEDEBUG=-all script -qec "$(printf '%q ' wine cmd /c "chcp 437 & $2")" /dev/null)
}
check_console() {
  local name='Spiele für Zoë' folder program status com exe
  folder="$check/unpacked/$name"
  rm -rf "$folder" "$check/console"
  mkdir -p "$folder/data" "$check/console"
  cp "$game/velmora.exe" "$game/velmora.com" "$folder/"
  cp "$game/data/StarNames.txt" "$folder/data/"
  for program in velmora.exe velmora; do
    at_prompt "$folder" "$program --help" >"$check/console/$program.txt" || fail "$program --help at a prompt failed"
    screen_text "$check/console/$program.txt" | grep -qF "$name" ||
      fail "$program --help in a console of code page 437: $(screen_text "$check/console/$program.txt" | grep -a Spiele)"
  done
  (cd "$folder" && "$WINE_RUN" "$prefix" velmora.exe --help) | grep -qF "$name" || fail "--help to a pipe: no UTF-8 \"$name\""
  # What cmd runs for "velmora" (Wine's trace of each program started): velmora.com with the
  # line as typed, then velmora.exe with the same arguments, the same characters; the status
  # is the game's.
  status=0
  (cd "$folder" && in_cmd 'velmora "a \"b\" c\\" --' >"$check/console/args.txt" 2>&1) || status=$?
  [ "$status" = 2 ] || fail "velmora with an argument it does not take ended with status $status"
  tr -d '\r' <"$check/console/args.txt" | grep -qxF "velmora: unexpected argument 'a \"b\" c\\'" ||
    fail "velmora.exe did not get the argument as typed: $(sed -n 1p "$check/console/args.txt")"
  (cd "$folder" && WINEDEBUG=+process in_cmd 'velmora "a \"b\" c\\" --' >/dev/null 2>"$check/console/trace.txt") || true
  com=$(grep -F CreateProcessInternalW "$check/console/trace.txt" | sed -n 's/.*velmora\.com" cmdline L"velmora\(.*\)"$/\1/p')
  exe=$(grep -F CreateProcessInternalW "$check/console/trace.txt" | sed -n 's/.*velmora\.exe" cmdline L".*velmora\.exe\\"\(.*\)"$/\1/p')
  if [ -z "$com" ] || [ "$com" != "$exe" ]; then fail "velmora.com got [$com], velmora.exe [$exe]"; fi
  # Started without a console: the text in the box.
  mkdir -p "$check/nobox"
  velmora_in_xvfb prefix="$prefix" exe="$folder/velmora.exe" shots="$check/nobox" xclose="$xclose" \
    WINE_RUN="$WINE_RUN" help_without_console || fail "--help without a console did not run"
  [ "$(cat "$check/nobox/status")" = 0 ] || fail "--help without a console ended with status $(cat "$check/nobox/status")"
  grep -F 'L"Static"' "$check/nobox/trace.txt" | grep -qF 'Usage: velmora' || fail "--help without a console: no box with the usage"
  echo "check-windows: at a prompt of code page 437 \"$name\" shown as such (velmora.exe, velmora.com), UTF-8 to a pipe;" \
    "velmora.com passes [$com] as typed, status 2 back; --help without a console in the box, status 0"
}

# --- 5. The installer, silent; the installed game; the uninstaller, silent ---------------------
inwine() { WINEPREFIX=$prefix WINEDEBUG=-all wine "$@" </dev/null 2>/dev/null; }
# The files of the players' prefix; the user profiles are left out: fontconfig's cache of font
# lists stays in each player's %LOCALAPPDATA%\fontconfig (shared by every program that uses
# fontconfig; README, Windows).
prefix_files() { (cd "$prefix/drive_c" && find . -path ./users -prune -o -print | sort); }
check_installer() {
  local before installed menu uninstall listed left size chosen other
  before=$(prefix_files)
  "$WINE_RUN" "$prefix" "$installer" /S
  installed="$prefix/drive_c/Program Files/Velmora"
  [ -f "$installed/velmora.exe" ] || fail "nothing installed in Program Files/Velmora"
  menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velmora"
  [ -f "$menu/Velmora.lnk" ] || fail "no Start-menu entry Velmora"
  uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
  listed=$(inwine reg query "$uninstall" /v DisplayName) || true
  grep -qF 'Velmora' <<<"$listed" || fail "not among the installed programs"
  listed=$(inwine reg query "$uninstall" /v DisplayIcon) || true
  grep -qF 'velmora.exe' <<<"$listed" || fail "the programs' list shows no icon"
  listed=$(inwine reg query "$uninstall" /v InstallLocation) || true
  grep -qF 'C:\Program Files\Velmora' <<<"$listed" || fail "the programs' list has no InstallLocation: $listed"
  size=$(inwine reg query "$uninstall" /v EstimatedSize | sed -n 's/.*REG_DWORD *\(0x[0-9a-fA-F]*\).*/\1/p') || true
  if [ -z "$size" ] || [ $((size)) -le 1000 ]; then fail "the programs' list has no EstimatedSize (\"$size\")"; fi
  [ -f "$installed/README.txt" ] || fail "no README.txt installed"
  [ -f "$installed/velmora.com" ] || fail "no velmora.com installed"
  [ -f "$installed/Uninstall.exe" ] || fail "no Uninstall.exe installed"
  [ "$(file_description "$installed/velmora.exe")" = Velmora ] || fail "the installed velmora.exe is not named Velmora"
  # The game started, then the silent uninstaller while it runs: it removes nothing.
  play_from "$installed/velmora.exe" "$check/installed" home_then_uninstall
  [ "$(cat "$check/installed/uninstalled")" = kept ] || fail "an uninstall while the game ran removed velmora.exe"
  [ "$(cat "$check/installed/uninstall-status")" = "2 2" ] ||
    fail "an uninstall while the game ran ended with status $(cat "$check/installed/uninstall-status")"
  inwine reg query "$uninstall" >/dev/null || fail "an uninstall while the game ran removed its entry"
  echo "check-windows: the entry's folder and size ($((size)) KiB), README.txt; an uninstall while the game runs removes" \
    "nothing, status 2"
  # Uninstall.exe returns once the folder is gone.
  "$WINE_RUN" "$prefix" "$installed/Uninstall.exe" /S || fail "the uninstaller failed"
  [ ! -e "$installed" ] || fail "the uninstaller left $(cd "$installed" && find . | sed -n 1,5p)"
  [ ! -e "$menu" ] || fail "the uninstaller left the Start-menu entry"
  ! inwine reg query "$uninstall" >/dev/null || fail "the uninstaller left its registry key"
  ! inwine reg query 'HKLM\Software\The Velmora developers' >/dev/null || fail "the uninstaller left the vendor's key"
  left=$(comm -13 <(echo "$before") <(prefix_files))
  [ -z "$left" ] || fail "the install left behind: $left"
  echo "check-windows: installed silently, started, uninstalled silently (waited for): nothing left"
  # A folder of the player's choice, remembered: the reinstall (which first runs the old
  # uninstaller) goes there, over its uninstaller.
  chosen="$prefix/drive_c/Games/Velmora"
  "$WINE_RUN" "$prefix" "$installer" /S '/D=C:\Games\Velmora'
  [ -f "$chosen/velmora.exe" ] || fail "nothing installed in the chosen folder"
  "$WINE_RUN" "$prefix" "$installer" /S
  if [ ! -f "$chosen/velmora.exe" ] || [ ! -f "$chosen/Uninstall.exe" ] || [ ! -f "$chosen/Velmora uninstaller.exe" ]; then
    fail "the reinstall left the chosen folder"
  fi
  [ ! -e "$installed" ] || fail "the reinstall went to Program Files, not the folder chosen before"
  listed=$(inwine reg query "$uninstall" /v UninstallString) || true
  grep -qF 'C:\Games\Velmora\Velmora uninstaller.exe' <<<"$listed" || fail "the reinstall's entry: $listed"
  echo "check-windows: a reinstall goes to the folder chosen before, its uninstaller replaced"
  # Into another folder: the earlier install is removed first, its uninstaller and folder too.
  other="$prefix/drive_c/Other/Velmora"
  "$WINE_RUN" "$prefix" "$installer" /S '/D=C:\Other\Velmora'
  [ -f "$other/velmora.exe" ] || fail "nothing installed in the other folder"
  [ ! -e "$chosen" ] || fail "the install into another folder left $(cd "$chosen" && find . | sed -n 1,5p)"
  listed=$(inwine reg query "$uninstall" /v UninstallString) || true
  grep -qF 'C:\Other\Velmora\Velmora uninstaller.exe' <<<"$listed" || fail "the entry after an install into another folder: $listed"
  echo "check-windows: an install into another folder leaves nothing in the one before"
  # In place (_?=, as the installer runs it), NSIS's uninstaller has removed all but itself when
  # Uninstall.exe returns.
  in_cmd '"C:\Other\Velmora\Uninstall.exe" /S _?=C:\Other\Velmora' || fail "the uninstaller in place failed"
  left=$(cd "$other" && find . -mindepth 1)
  [ "$left" = "./Velmora uninstaller.exe" ] || fail "the uninstaller in place left: $left"
  ! inwine reg query "$uninstall" >/dev/null || fail "the uninstaller in place left its registry key"
  rm -r "$prefix/drive_c/Other"
  echo "check-windows: the uninstaller in place, waited for: all but itself removed"
  took "installer"
}

cd "$VELMORA_ROOT"
WINDOWS_BUILD_DIR=${WINDOWS_BUILD_DIR:-build-windows}
export WINDOWS_BUILD_DIR
LINUX_BUILD=$(realpath "$BUILD_DIR")
xclose=$LINUX_BUILD/tests/app/velmora-xclose
linux_sim=$LINUX_BUILD/tools/sim/velmora-sim
if [ ! -x "$xclose" ] || [ ! -x "$linux_sim" ]; then fail "no Linux build in $LINUX_BUILD (./test.sh makes it)"; fi

build_packages "$@"
test_under_wine
compare_systems
check=$build/check
prefix=$check/wine
check_zip_game
check_installer
echo "check-windows: passed"
