#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM [ARG...] -- runs a program of the Windows build under Wine, in the
# Wine prefix PREFIX (a folder of the build tree; made on first use), and exits with its status.
# The Windows build names it as the emulator of everything it runs (CTest, the asset generator).
# Quiet: Wine's own diagnostics go only where WINEDEBUG asks for them. No crash dialog: a
# program that crashes ends with its status, as it would on Linux.
# A test program (one given a --gtest_ option) whose start Wine did not carry through to its
# main is started again, up to three times in all, and says so on its standard error; a test
# that reached its main keeps its status, whatever it is, but status 0 only counts from a
# program that finished its tests.
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or HTML engine in the prefix: nothing of ours uses them, and Wine would offer to
# download them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$prefix/.velmora-ready" ]; then
  mkdir -p "$prefix"
  # One maker at a time: tests start in parallel.
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/.velmora-ready" ]; then
    # No X server for the set-up: Wine makes the prefix without windows.
    # (No lock descriptor for what Wine starts: its server would hold the lock for its life.)
    env -u DISPLAY -u WAYLAND_DISPLAY wineboot --init </dev/null >/dev/null 2>&1 9>&-
    env -u DISPLAY -u WAYLAND_DISPLAY wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      </dev/null >/dev/null 2>&1 9>&-
    wineserver --wait 9>&-
    touch "$prefix/.velmora-ready"
  fi
  exec 9>&-
fi

# A server that outlives each program by half a minute: the next test starts in a tenth of a
# second instead of waiting for a new server. A new server starts Wine's own services with its
# first program, and they hold that program's standard streams for as long as they run: that
# first program is started here with none, so that no caller's pipe stays open after its
# program ends (CTest would wait for it). One caller at a time: the others wait for it.
# A server started for another X display (an earlier xvfb-run's, now gone) would give a window
# of this program that display's desktop: it is ended first. (A program without a display, such
# as a headless test beside the others, leaves the server alone.)
# (A display is told by its name and its authority file: xvfb-run gives the next X server the
# number of the last, and a new file.)
ready_server() {
  local display=${DISPLAY:+$DISPLAY ${XAUTHORITY:-}} shown
  exec 8>"$prefix.server.lock"
  flock 8
  shown=$(cat "$prefix.display" 2>/dev/null || true)
  if [ -n "$display" ] && [ -n "$shown" ] && [ "$shown" != "$display" ]; then
    wineserver -k 8>&- 2>/dev/null || true
    wineserver -w 8>&- 2>/dev/null || true
  fi
  if wineserver -p30 </dev/null >/dev/null 2>&1 8>&-; then
    wine cmd.exe /c exit </dev/null >/dev/null 2>&1 8>&- || true
    echo "$display" >"$prefix.display"
  elif [ -n "$display" ] && [ -z "$shown" ]; then
    echo "$display" >"$prefix.display"
  fi
  exec 8>&-
}

ready_server
test_program=0
for arg in "$@"; do
  [[ $arg == --gtest_* ]] && test_program=1
done
[ "$test_program" = 1 ] || exec wine "$@"

# A test program: the test main (tests/support/TestMain.cpp) first creates the file that
# VELMORA_TEST_STARTED names (a Windows path, on the drive Wine shows the machine's root as).
# Wine can end a program before that without a word (under load, seen once in some 800 test
# runs: "Failed", no output, in the time of a start): without the file, a program that failed
# never ran a test.
started=$prefix.started.$$
trap 'rm -f "$started"' EXIT
for try in 1 2 3; do
  rm -f "$started"
  status=0
  VELMORA_TEST_STARTED="Z:${started//\//\\}" wine "$@" || status=$?
  if [ "$status" -eq 0 ] || [ -e "$started" ] || [ "$try" -eq 3 ]; then break; fi
  echo "wine-run: $(basename "$1") ended with status $status before its main began (Wine did not start it);" \
    "starting it again (try $((try + 1)) of 3)" >&2
  ready_server
done
# A program that ended with status 0 before its tests were done (Wine ends every program of a
# server that goes away that way, without a word) has not passed.
if [ "$status" -eq 0 ] && [ "$(cat "$started" 2>/dev/null || true)" != finished ]; then
  echo "wine-run: $(basename "$1") ended with status 0 before its tests were done (Wine ended it)" >&2
  exit 1
fi
if [ "$status" -gt 128 ]; then
  # Ended by a signal: this script ends by the same one, as the program would have ended CTest's
  # child had it not been started from here.
  rm -f "$started"
  trap - EXIT
  kill -s "$((status - 128))" $$
fi
exit "$status"
