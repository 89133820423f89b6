#!/bin/sh
# links_headless.sh NAMES_FILE FORBIDDEN SIM PROGRAM... -- the simulator and the simulation's test
# programs need no window, GL, font or picture library: none is among their libraries, and the
# simulator, run without a display, loads none either (counting libraries opened at run time).
# FORBIDDEN is an extended regular expression matching those libraries' file names; CMake makes
# it from its list of them (velmora_window_side_pattern in cmake/Headless.cmake). How a program's
# libraries are listed and traced is the system's (its settings in cmake/systems/):
#   VELMORA_LIST_LINKED   the command that lists a program's libraries, the program last
#   VELMORA_TRACE_LOADED  the command that runs a program with a trace of the libraries it loads
#                         on standard error, each line opening with a process or thread id and ":"
#   VELMORA_LOADED_LINE   what the lines of that trace that say a library was loaded hold
# The trace is kept to the simulator's own process or thread: the one whose trace names it.
set -u
names=$1
forbidden=$2
shift 2
status=0
for program in "$@"; do
    found=$($VELMORA_LIST_LINKED "$program" | grep -Ei "$forbidden")
    if [ -n "$found" ]; then
        echo "$program links: $found"
        status=1
    fi
done
trace=$(env -u DISPLAY -u WAYLAND_DISPLAY $VELMORA_TRACE_LOADED "$1" --names "$names" --ticks 100 2>&1 >/dev/null)
program=$(basename "$1")
owner=$(echo "$trace" | awk -F: -v name="$program" 'index($0, name) { print $1; exit }')
[ -n "$owner" ] || { echo "no trace of $1 being loaded"; exit 1; }
loaded=$(echo "$trace" | grep -F "$owner:" | grep -F "$VELMORA_LOADED_LINE" | grep -Ei "$forbidden")
if [ -n "$loaded" ]; then
    echo "$1 loaded at run time: $loaded"
    status=1
fi
[ $status -eq 0 ] && echo "headless: $* link and load no window, GL, font or picture library"
exit $status
