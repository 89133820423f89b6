#!/usr/bin/env bash
# The built game answers its command line with no display and no window: --version and --help
# exit 0 on standard output (1 with "velmora: write error: ..." when it cannot be written), a
# bad option (or renderer) exits 2 with one line of error and the usage.
# --help names the one data folder the game would use: the build's asset folder for the built
# program, the installed data folder for a copy in Debian's games layout (on Windows: a copy
# with its data beside it), the working folder when it holds a game file.
# Usage: command_line_test.sh <velmora executable> <expected version> <build's asset folder>
# VELMORA_RUN, when set, runs the program (the Windows build's Wine); its text lines, which end
# in "\r\n" there, are read without the "\r".
set -euo pipefail
# shellcheck source=tests/support/scratch_folder.sh
source "$(dirname "$(realpath "$0")")/../support/scratch_folder.sh"
exe=$(realpath "$1") version=$2 assets=$(realpath "$3")
run=${VELMORA_RUN:-}
unset DISPLAY WAYLAND_DISPLAY
# Were a window tried, this driver would fail it and the status would tell.
export SDL_VIDEODRIVER=dummy
velmora_scratch_folder command-line
cd "$work"
velmora() { $run "$@"; }
# A folder as the program names it: on Windows the drive Wine shows the machine's root as.
folder() {
  if [ -n "$run" ]; then
    printf 'Z:%s' "$(realpath "$1")" | tr '/' '\\'
  else
    realpath "$1"
  fi
}

[ "$(velmora "$exe" --version | tr -d '\r')" = "Velmora $version" ] || { echo "--version printed something else"; exit 1; }
velmora "$exe" --help | tr -d '\r' >help.txt
head -n 1 help.txt | grep -qx 'Usage: velmora \[OPTION\]' || { echo "--help printed no usage"; exit 1; }
status=0
velmora "$exe" --no-such-option >out.txt 2>err.raw || status=$?
tr -d '\r' <err.raw >err.txt
[ "$status" -eq 2 ] || { echo "a bad option exited $status"; exit 1; }
[ ! -s out.txt ] || { echo "a bad option wrote to standard output"; exit 1; }
head -n 1 err.txt | grep -qx "velmora: unknown option '--no-such-option'" || { echo "no one-line error"; exit 1; }
sed -n 2p err.txt | grep -q '^Usage: velmora' || { echo "no usage after the error"; exit 1; }
status=0
velmora "$exe" --renderer=vulkan >out.txt 2>err.raw || status=$?
[ "$status" -eq 2 ] || { echo "a bad renderer exited $status"; exit 1; }
head -n 1 err.raw | tr -d '\r' | grep -qx "velmora: unknown renderer 'vulkan' (gl1 or shaders)" ||
  { echo "a bad renderer said: $(head -n 1 err.raw)"; exit 1; }
grep -q -- '--renderer=shaders' help.txt || { echo "--help does not list --renderer"; exit 1; }
# The data folders --help names: the lines after "Data:" up to the next blank line.
data_lines() { velmora "$1" --help | tr -d '\r' | sed -n '/^Data:/,/^$/p' | sed -n 's/^    //p'; }
[ "$(data_lines "$exe")" = "$(folder "$assets")" ] ||
  { echo "the built game's --help names: $(data_lines "$exe" | tr '\n' ' ')"; exit 1; }
if [ -n "$run" ]; then
  mkdir -p Velmora/data
  cp "$exe" Velmora/velmora.exe
  cp "$assets/data/StarNames.txt" Velmora/data/
  installed=Velmora/velmora.exe data=Velmora
else
  mkdir -p usr/games usr/share/games/velmora/data
  cp "$exe" usr/games/velmora
  cp "$assets/data/StarNames.txt" usr/share/games/velmora/data/
  installed=usr/games/velmora data=usr/share/games/velmora
fi
[ "$(data_lines "$installed")" = "$(folder "$data")" ] ||
  { echo "an installed game's --help names: $(data_lines "$installed" | tr '\n' ' ')"; exit 1; }
# Started in a folder holding one stray game file, the game reads its data there, and --help
# names that folder, not the installed one.
mkdir -p stray/textures
cp "$assets/textures/logo.png" stray/textures/
here=$(realpath stray)
[ "$(cd stray && data_lines "../$installed")" = "$(folder "$here")" ] ||
  { echo "--help in a folder with a stray game file names: $(cd stray && data_lines "../$installed" | tr '\n' ' ')"; exit 1; }

# Standard output on a full disk: the failed write is reported and the status says so.
for option in --help --version; do
  status=0
  velmora "$exe" "$option" >/dev/full 2>err.raw || status=$?
  tr -d '\r' <err.raw >err.txt
  [ "$status" -eq 1 ] || { echo "$option to a full disk exited $status"; exit 1; }
  [ "$(cat err.txt)" = "velmora: write error: No space left on device" ] ||
    { echo "$option to a full disk said: $(cat err.txt)"; exit 1; }
done
echo "command line test passed"
