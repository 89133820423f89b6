#!/bin/sh
# links_headless.sh NAMES_FILE FORBIDDEN SIM PROGRAM... -- the simulator and the simulation's test
# programs need no window, GL, font or picture library: none is among their shared libraries, and
# the simulator, run without a display, loads none either (counting libraries opened at run time).
# FORBIDDEN is an extended regular expression matching those libraries' file names; CMake makes
# it from its list of them (velmora_window_side_pattern in cmake/Velmora.cmake).
set -u
names=$1
forbidden=$2
shift 2
status=0
for program in "$@"; do
    found=$(ldd "$program" | grep -E "$forbidden")
    if [ -n "$found" ]; then
        echo "$program links: $found"
        status=1
    fi
done
loaded=$(env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=libs "$1" --names "$names" --ticks 100 2>&1 >/dev/null |
    grep 'calling init' | grep -E "$forbidden")
if [ -n "$loaded" ]; then
    echo "$1 loaded at run time: $loaded"
    status=1
fi
[ $status -eq 0 ] && echo "headless: $* link and load no window, GL, font or picture library"
exit $status
