#!/usr/bin/env bash
# tidy.sh [BUILD] -- clang-tidy-14 with the checks of .clang-tidy over our own sources, as a build
# compiles them (BUILD/compile_commands.json; BUILD defaults to build). Only the translation
# units below our folders are checked and only our headers reported: nothing the build folder
# generates, no system or third-party header. Every finding is an error (WarningsAsErrors), and
# so is every warning that clang's own frontend gives on these files with the build's -W flags
# (clang-diagnostic-*): this pass is also the tree's clang -Werror build.
# JOBS=N runs N clang-tidy processes at once (as in scripts/lib/common.sh). Exits non-zero on any finding and
# prints them; the full output is left in BUILD/tidy.log.
# A cross build (a toolchain file: the Windows build, cmake/mingw-w64-x86_64.cmake; the web build,
# cmake/emscripten.cmake) is checked for the files of its system folders (VELMORA_SYSTEM_FOLDERS
# in its CMakeCache.txt; the machine's own build checks the rest), by clang for the same target
# with its compiler's C++ headers.
set -euo pipefail

# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
BUILD=$(cd "${1:-$VELMORA_ROOT/build}" && pwd)
TIDY=clang-tidy-14
DB=$BUILD/compile_commands.json

command -v "$TIDY" >/dev/null || { echo "tidy: $TIDY is missing (scripts/deps.sh installs it)" >&2; exit 1; }
[[ -f $DB ]] || { echo "tidy: no $DB (configure a build first)" >&2; exit 1; }

# Our folders, anchored at this checkout (.clang-tidy's HeaderFilterRegex names them wherever
# they are, for editors; a checkout below a folder of such a name must report nothing else).
folders='(app|scene|game|engine|platform|tools|tests|bench|fuzz)'
root_re=$(printf '%s' "$VELMORA_ROOT" | sed 's/[][\.*^$+?(){}|]/\\&/g')
header_filter="^$root_re/$folders/"

# Our sources as the build lists them: below one of our folders and not inside the build folder
# (where anything generated would be).
mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$DB" |
  grep -E "$header_filter" | grep -vF "$BUILD/" | sort -u)
[[ ${#files[@]} -gt 0 ]] || { echo "tidy: $DB lists none of our sources" >&2; exit 1; }

# A cross build: its own files, with clang told the target and the C++ headers GCC uses.
extra=()
if grep -q '^CMAKE_TOOLCHAIN_FILE:' "$BUILD/CMakeCache.txt" 2>/dev/null; then
  system_folders=$(sed -n 's/^VELMORA_SYSTEM_FOLDERS:INTERNAL=//p' "$BUILD/CMakeCache.txt" | tr ';' '|')
  mapfile -t files < <(printf '%s\n' "${files[@]}" | grep -E "/($system_folders)/")
  cxx=$(sed -n 's/^ *"command": "\([^ ]*\(g++\|em++\)[^ ]*\) .*/\1/p' "$DB" | sed -n 1p)
  if [[ $cxx == *em++ ]]; then
    # emscripten's clang: the target, the sysroot and the definitions em++ adds, as it prints them.
    for flag in $("$cxx" --cflags); do extra+=(--extra-arg="$flag"); done
  else
    triple=$("$cxx" -dumpmachine)
    extra=(--extra-arg="--target=$triple")
    while read -r dir; do
      [[ $dir == */c++* ]] && extra+=(--extra-arg="-isystem$dir")
    done < <(echo | "$cxx" -xc++ -E -v - 2>&1 | sed -n '/^#include <...> search starts here:/,/^End of search list/p' |
      sed -n 's/^ \(\/.*\)$/\1/p')
  fi
fi

log=$BUILD/tidy.log
start=$(date +%s)
status=0
if command -v "run-clang-tidy-14" >/dev/null; then
  # run-clang-tidy takes regular expressions: anchor each path and escape what regex syntax it holds.
  mapfile -t patterns < <(printf '%s\n' "${files[@]}" | sed 's/[][\.*^$+?(){}|]/\\&/g; s/^/^/; s/$/$/')
  run-clang-tidy-14 -clang-tidy-binary "$(command -v "$TIDY")" -p "$BUILD" -j "$JOBS" -quiet \
    -header-filter="$header_filter" "${extra[@]/--extra-arg=/-extra-arg=}" "${patterns[@]}" >"$log.raw" 2>&1 || status=$?
else
  printf '%s\n' "${files[@]}" |
    xargs -P "$JOBS" -n 1 "$TIDY" -p "$BUILD" --quiet --header-filter="$header_filter" "${extra[@]}" \
      >"$log.raw" 2>&1 || status=$?
fi
# run-clang-tidy-14 asks for colour whatever the output is.
sed 's/\x1b\[[0-9;]*m//g' "$log.raw" >"$log" && rm -f "$log.raw"

# The findings, each once (a header's finding comes from every file that includes it).
findings=$(grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error): ' "$log" | sort -u || true)
elapsed=$(($(date +%s) - start))
if [[ $status -ne 0 || -n $findings ]]; then
  if [[ -n $findings ]]; then
    # Each finding with the source lines and notes clang-tidy printed under it.
    awk '/^[^ ].*:[0-9]+:[0-9]+: (warning|error): / { show = !seen[$0]++ }
         /^[^ ].*:[0-9]+:[0-9]+: note: / { if (!show) next }
         /^(clang-tidy|\/usr\/bin\/clang-tidy|[0-9]+ (warning|error)s? generated|Suppressed |Use -header-filter)/ { next }
         show' "$log" >&2
    echo "tidy: $(printf '%s\n' "$findings" | wc -l) findings in ${#files[@]} files (${elapsed}s; full output in $log)" >&2
  else
    tail -40 "$log" >&2
    echo "tidy: clang-tidy failed (exit $status; full output in $log)" >&2
  fi
  exit 1
fi
echo "tidy: ${#files[@]} files, no finding (${elapsed}s, $TIDY, $JOBS jobs)"
