#!/usr/bin/env bash
# check-map.sh -- keeps docs/ARCHITECTURE.md honest where a machine can tell: every file or
# folder it names in backticks exists, and every identifier it names in backticks occurs in the
# code (sources, CMake files or scripts). Prints each stale name and fails when there is one.
#   scripts/check-map.sh [MAP_FILE]
# A path is a backticked word with a slash or a file ending; it is looked up from the root, and
# otherwise as the end of some path (`gl/ParticleDraw.cpp`, `Sprites.cpp` after the folder the
# sentence names). Placeholders in angle brackets (`tests/<module>/`), bare file endings and what
# the build writes (`build/...`) are skipped.
set -euo pipefail

# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
MAP=${1:-$VELMORA_ROOT/docs/ARCHITECTURE.md}
cd "$VELMORA_ROOT"

# Where names are looked for: the code and its build files, never the prose that names them.
mapfile -t files < <(find app scene game engine platform tools tests bench fuzz cmake scripts dist \
  CMakeLists.txt .ci .clang-tidy -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cmake' -o -name 'CMakeLists.txt' \
  -o -name '*.sh' -o -name 'run' -o -name '*.in' -o -name '.clang-tidy' \) -not -path 'fuzz/corpus/*' -not -path 'fuzz/seeds/*' | sort)
declare -A known=()
while IFS= read -r word; do known[$word]=1; done < <(grep -ohE '[A-Za-z_][A-Za-z0-9_]*' "${files[@]}" | sort -u)
all_paths=$(find . -path ./.git -prune -o -path './build*' -prune -o -print | sed 's|^\./||')

# Words of a command or expression that are not the code's own names.
stop=" ctest LE long key false true DEPS SOURCES LIBS seed "

missing=0
report() { echo "docs map: $1"; missing=$((missing + 1)); }

path_exists() {
  local p=${1%/}
  [ -e "$p" ] && return 0
  grep -qE "(^|/)${p//./\\.}$" <<<"$all_paths"
}

while IFS= read -r token; do
  [[ $token == *"<"*">"* && $token != *"("* ]] && continue
  # A file ending alone (`.cpp`), or what the build writes (`build/...`), names no file here.
  [[ $token =~ ^\.(cpp|h|c|png|txt|sh)$ || $token == build/* ]] && continue
  if [[ $token =~ ^[A-Za-z0-9_./-]+$ && ( $token == */* || $token == .* || $token =~ \.(cpp|h|txt|sh|cmake|md|png)$ ) ]]; then
    path_exists "$token" || report "no file or folder '$token'"
    continue
  fi
  # A name, a call or an expression: each identifier in it must occur in the code.
  for word in $(grep -oE '[A-Za-z_][A-Za-z0-9_]*' <<<"$token"); do
    [ ${#word} -lt 3 ] && [[ $word != GL ]] && continue
    [[ $stop == *" $word "* ]] && continue
    [ -n "${known[$word]:-}" ] || report "'$word' (in \`$token\`) is not in the code"
  done
done < <(grep -oE '`[^`]+`' "$MAP" | tr -d '`' | sort -u)

if [ "$missing" -gt 0 ]; then
  echo "docs map: $missing stale name(s) in ${MAP#"$VELMORA_ROOT"/}"
  exit 1
fi
echo "docs map: every path and name in ${MAP#"$VELMORA_ROOT"/} exists"
