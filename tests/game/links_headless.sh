#!/bin/sh
# links_headless.sh NAMES_FILE FORBIDDEN SIM PROGRAM... -- the simulator and the simulation's test
# programs need no window, GL, font or picture library: none is among their shared libraries, and
# the simulator, run without a display, loads none either (counting libraries opened at run time).
# FORBIDDEN is an extended regular expression matching those libraries' file names; CMake makes
# it from its list of them (velmora_window_side_pattern in cmake/Velmora.cmake).
# Programs of the Windows build (.exe: those libraries are linked statically) are checked by the
# system DLLs they import (objdump, VELMORA_OBJDUMP) and, run under Wine (VELMORA_RUN, the
# build's emulator), by the DLLs Wine loads into the simulator's process.
set -u
names=$1
forbidden=$2
shift 2
status=0
libraries() {
    case $1 in
    *.exe) "${VELMORA_OBJDUMP:-objdump}" -p "$1" | awk '/DLL Name:/ { print $3 }' ;;
    *) ldd "$1" ;;
    esac
}
for program in "$@"; do
    found=$(libraries "$program" | grep -Ei "$forbidden")
    if [ -n "$found" ]; then
        echo "$program links: $found"
        status=1
    fi
done
case $1 in
*.exe)
    # Wine's trace of the DLLs loaded, kept to the simulator's own thread (the one that loads it).
    trace=$(env -u DISPLAY -u WAYLAND_DISPLAY WINEDEBUG=+loaddll $VELMORA_RUN "$1" --names "$names" --ticks 100 \
        2>&1 >/dev/null | grep 'Loaded')
    thread=$(echo "$trace" | awk -F: '/velmora-sim\.exe/ { print $1; exit }')
    [ -n "$thread" ] || { echo "no trace of $1 being loaded"; exit 1; }
    loaded=$(echo "$trace" | grep "^$thread:" | grep -Ei "$forbidden")
    ;;
*)
    loaded=$(env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=libs "$1" --names "$names" --ticks 100 2>&1 >/dev/null |
        grep 'calling init' | grep -E "$forbidden")
    ;;
esac
if [ -n "$loaded" ]; then
    echo "$1 loaded at run time: $loaded"
    status=1
fi
[ $status -eq 0 ] && echo "headless: $* link and load no window, GL, font or picture library"
exit $status
