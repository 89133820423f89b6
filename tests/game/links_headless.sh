#!/bin/sh
# links_headless.sh NAMES_FILE SIM PROGRAM... -- the simulator and the simulation's test programs
# need no window, GL, font or picture library: none is among their shared libraries, and the
# simulator, run without a display, loads none either (counting libraries opened at run time).
set -u
forbidden='libSDL2|libGL|libGLU|libGLX|libEGL|libOpenGL|libfontconfig|libfreetype|libpng|libjpeg|libX11'
names=$1
shift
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
