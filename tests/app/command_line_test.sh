#!/usr/bin/env bash
# The built game answers its command line with no display and no window: --version and --help
# exit 0 on standard output (1 with "velmora: write error: ..." when it cannot be written), a
# bad option exits 2 with one line of error and the usage.
# Usage: command_line_test.sh <velmora executable> <expected version>
set -euo pipefail
exe=$1 version=$2
unset DISPLAY WAYLAND_DISPLAY
# Were a window tried, this driver would fail it and the status would tell.
export SDL_VIDEODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

[ "$("$exe" --version)" = "Velmora $version" ] || { echo "--version printed something else"; exit 1; }
"$exe" --help >help.txt
head -n 1 help.txt | grep -qx 'Usage: velmora \[OPTION\]' || { echo "--help printed no usage"; exit 1; }
status=0
"$exe" --no-such-option >out.txt 2>err.txt || status=$?
[ "$status" -eq 2 ] || { echo "a bad option exited $status"; exit 1; }
[ ! -s out.txt ] || { echo "a bad option wrote to standard output"; exit 1; }
head -n 1 err.txt | grep -qx "velmora: unknown option '--no-such-option'" || { echo "no one-line error"; exit 1; }
sed -n 2p err.txt | grep -q '^Usage: velmora' || { echo "no usage after the error"; exit 1; }
# Standard output on a full disk: the failed write is reported and the status says so.
for option in --help --version; do
  status=0
  "$exe" "$option" >/dev/full 2>err.txt || status=$?
  [ "$status" -eq 1 ] || { echo "$option to a full disk exited $status"; exit 1; }
  [ "$(cat err.txt)" = "velmora: write error: No space left on device" ] ||
    { echo "$option to a full disk said: $(cat err.txt)"; exit 1; }
done
echo "command line test passed"
