#!/usr/bin/env bash
# check-map.sh -- holds docs/ARCHITECTURE.md to the code where a machine can tell. Reads the
# tree only; prints each claim that does not hold and fails when there is one.
#   scripts/check-map.sh [MAP_FILE]
#   CMAKE_COMMAND  the cmake that reads cmake/Layers.cmake (default: cmake on the PATH)
# What it checks:
#   names     every file or folder the map names in backticks exists, and every identifier
#             it names in backticks occurs in the code (sources, CMake files or scripts);
#   layers    the map's layer table is cmake/Layers.cmake: the same layers, each with the same
#             "may use" and "may not include", and the targets each layer's CMakeLists.txt
#             files make (velmora_module, add_library, add_executable);
#   tests     every test the map names in an "enforced by" column exists: Suite.Case and Suite
#             as GoogleTest tests of tests/, area.what as a CTest name of tests/;
#   rules     the rules below, each a grep of the code for what the map says only one place
#             does; the map cites each as rule `name`, and every rule cited is one of them;
#   seams     every system's settings file (cmake/systems/) names folders that implement each
#             seam of the map's seam table once (a system that builds no window side, its
#             "set(VELMORA_WINDOW_SIDE OFF)", those of platform/system/, its one platform part;
#             the others at most once), and each file of a platform part's system folders is
#             one of those seams.
# A path is a backticked word with a slash or a file ending; it is looked up from the root, and
# otherwise as the end of some path (`gl/ParticleDraw.cpp`). Placeholders in angle brackets
# (`tests/<module>/`), bare file endings and what the build writes (`build/...`) are skipped.
set -euo pipefail

# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
MAP=${1:-$VELMORA_ROOT/docs/ARCHITECTURE.md}
cd "$VELMORA_ROOT"

failures=0
report() {
  echo "docs map: $1"
  failures=$((failures + 1))
}

# A backticked word of the map, as a regular expression.
TICKED="\`[^\`]+\`"
# The backticked words of a text, one a line.
ticked() { grep -oE "$TICKED" <<<"$1" | tr -d '`' || true; }

# --- names -------------------------------------------------------------------------------------
check_names() {
  # Where names are looked for: the code and its build files, never the prose that names them.
  local -a files
  mapfile -t files < <(find app scene game engine platform tools tests bench fuzz cmake scripts dist \
    CMakeLists.txt .ci .clang-tidy -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cmake' -o -name 'CMakeLists.txt' \
    -o -name '*.sh' -o -name 'run' -o -name '*.in' -o -name '.clang-tidy' \) -not -path 'fuzz/corpus/*' -not -path 'fuzz/seeds/*' | sort)
  local -A known=()
  local word token
  while IFS= read -r word; do known[$word]=1; done < <(grep -ohE '[A-Za-z_][A-Za-z0-9_]*' "${files[@]}" | sort -u)
  local all_paths
  all_paths=$(find . -path ./.git -prune -o -path './build*' -prune -o -print | sed 's|^\./||')
  # Words of a command or expression that are not the code's own names.
  local stop=" ctest LE long key false true DEPS SOURCES LIBS seed "

  while IFS= read -r token; do
    [[ $token == *"<"*">"* && $token != *"("* ]] && continue
    # A file ending alone (`.cpp`), or what the build writes (`build/...`), names no file here.
    [[ $token =~ ^\.(cpp|h|c|png|txt|sh)$ || $token == build/* ]] && continue
    if [[ $token =~ ^[A-Za-z0-9_./-]+$ && ($token == */* || $token == .* || $token =~ \.(cpp|h|txt|sh|cmake|md|png)$) ]]; then
      local p=${token%/}
      [ -e "$p" ] || grep -qE "(^|/)${p//./\\.}$" <<<"$all_paths" || report "no file or folder '$token'"
      continue
    fi
    # A name, a call or an expression: each identifier in it must occur in the code.
    while IFS= read -r word; do
      [ ${#word} -lt 3 ] && [[ $word != GL ]] && continue
      [[ $stop == *" $word "* ]] && continue
      [ -n "${known[$word]:-}" ] || report "'$word' (in \`$token\`) is not in the code"
    done < <(grep -oE '[A-Za-z_][A-Za-z0-9_]*' <<<"$token")
  done < <(grep -oE "$TICKED" "$MAP" | tr -d '`' | sort -u)
}

# --- layers ------------------------------------------------------------------------------------
declare -a layers=()         # the layers of cmake/Layers.cmake
declare -A layer_uses=()     # layer -> its INCLUDES, expanded
declare -A layer_kind=()     # layer -> none, sdl, window-side
declare -A layer_targets=()  # layer -> the targets its CMakeLists.txt files make

# expand "a x/* b": each "x/*" as x and every layer below it; prints the set sorted, on one line.
expand() {
  local entry layer out=()
  for entry in "$@"; do
    entry=${entry%/}
    if [[ $entry == */\* ]]; then
      for layer in "${layers[@]}"; do
        [[ $layer == "${entry%/\*}" || $layer == "${entry%/\*}"/* ]] && out+=("$layer")
      done
    else
      out+=("$entry")
    fi
  done
  [ ${#out[@]} -eq 0 ] && return 0
  printf '%s\n' "${out[@]}" | sort -u | paste -sd' ' -
}

# The deepest layer that holds <path>, or nothing.
layer_of() {
  local layer best=""
  for layer in "${layers[@]}"; do
    [[ $1/ == "$layer"/* && ${#layer} -gt ${#best} ]] && best=$layer
  done
  echo "$best"
}

read_layer_table() {
  local rows folder includes kind
  rows=$("${CMAKE_COMMAND:-cmake}" -DROOT="$VELMORA_ROOT" -P scripts/lib/layer-rows.cmake 2>&1) || {
    report "cmake/Layers.cmake does not read: $rows"
    return 1
  }
  while IFS='|' read -r folder includes kind; do
    layers+=("$folder")
    layer_kind[$folder]=$kind
  done <<<"$rows"
  local -a words
  while IFS='|' read -r folder includes kind; do
    read -ra words <<<"$includes"
    layer_uses[$folder]=$(expand "${words[@]}")
  done <<<"$rows"

  local file dir layer target
  while IFS= read -r file; do
    dir=$(dirname "$file")
    layer=$(layer_of "$dir")
    [ -n "$layer" ] || continue
    while IFS= read -r target; do
      layer_targets[$layer]+="$target"$'\n'
    done < <(sed 's/#.*//' "$file" | grep -oE '(velmora_module|add_library|add_executable)\( *[A-Za-z0-9_-]+' | sed -E 's/.*\( *//')
  done < <(find app scene game engine platform tools -name CMakeLists.txt | sort)
}

check_layers() {
  read_layer_table || return 0
  local -A seen=()
  local line cell_layers cell_targets cell_uses cell_kind layer kind want got
  local -a cells uses
  while IFS= read -r line; do
    IFS='|' read -ra cells <<<"$line"
    cell_layers=$(ticked "${cells[1]}")
    cell_targets=$(ticked "${cells[3]}" | sort -u | paste -sd' ' -)
    mapfile -t uses < <(ticked "${cells[4]}")
    cell_uses=$(expand "${uses[@]}")
    case "${cells[5]}" in
      *"every window-side library"*) cell_kind=window-side ;;
      *SDL*windows.h*) cell_kind=sdl ;;
      *—*) cell_kind=none ;;
      *) cell_kind="'${cells[5]# }'" ;;
    esac
    for layer in $cell_layers; do
      layer=${layer%/}
      seen[$layer]=1
      if [ -z "${layer_kind[$layer]:-}" ]; then
        report "the layer table names $layer/, which is no row of cmake/Layers.cmake"
        continue
      fi
      [ "${layer_uses[$layer]}" = "$cell_uses" ] ||
        report "$layer/ may use '${layer_uses[$layer]}' by cmake/Layers.cmake, '$cell_uses' by the map"
      kind=${layer_kind[$layer]}
      [ "$kind" = "$cell_kind" ] || report "$layer/ may not include '$kind' by cmake/Layers.cmake, $cell_kind by the map"
      want=$(sort -u <<<"${layer_targets[$layer]:-}" | sed '/^$/d' | paste -sd' ' -)
      got=$cell_targets
      [ "$want" = "$got" ] || report "$layer/ makes the targets '$want' by its CMakeLists.txt files, '$got' by the map"
    done
  done < <(sed -n '/^## Layers/,/^## /p' "$MAP" | grep -E '^\| `')
  for layer in "${layers[@]}"; do
    [ -n "${seen[$layer]:-}" ] || report "cmake/Layers.cmake has the layer $layer/, which the map's layer table lacks"
  done
}

# --- tests -------------------------------------------------------------------------------------
# Each backticked word of an "enforced by" column of the map's tables, one a line.
enforcers() {
  awk -F'|' '
    /^\|/ {
      if (!in_table) {
        in_table = 1; col = 0
        for (i = 2; i < NF; i++) { c = $i; gsub(/^ +| +$/, "", c); if (c == "enforced by") col = i }
        next
      }
      if (col && $0 !~ /^\|[-| ]+\|$/) print $col
      next
    }
    { in_table = 0 }' "$MAP" | grep -oE "$TICKED" | tr -d '`' | sort -u
}

check_tests() {
  local token suite case
  while IFS= read -r token; do
    if [[ $token =~ ^([A-Z][A-Za-z0-9_]*)\.([A-Z][A-Za-z0-9_]*)$ ]]; then
      suite=${BASH_REMATCH[1]} case=${BASH_REMATCH[2]}
      grep -rqE "TEST(_F|_P)? *\\( *$suite *, *$case *\\)" tests ||
        report "the map names the test $token, which tests/ does not hold"
    elif [[ $token =~ ^[A-Z][A-Za-z0-9_]*Test$ ]]; then
      grep -rqE "TEST(_F|_P)? *\\( *$token *," tests || report "the map names the test suite $token, which tests/ does not hold"
    elif [[ $token =~ ^[a-z]+\.[a-z_]+$ ]]; then
      grep -rqE --include=CMakeLists.txt "(add_test\\(NAME|velmora_not_built_test\\() *${token//./\\.}([[:space:]]|\$)" tests ||
        report "the map names the CTest test $token, which no CMakeLists.txt of tests/ adds"
    fi
  done < <(enforcers)
}

# --- rules -------------------------------------------------------------------------------------
declare -a rule_names=()

# rule <name> <where> <file patterns> <regex> [<allowed>...]
# Fails naming each line of a file of <where> (folders or files) whose name matches one of
# <file patterns> and whose code, comments left out, matches the extended regular expression
# <regex>, unless the file is <allowed> (a path, a glob, or a folder ending in /).
rule() {
  local name=$1 where=$2 patterns=$3 regex=$4
  shift 4
  rule_names+=("$name")
  local -a includes=() folders=()
  local pattern hit file rest number text code ok allowed
  # Words, not globs: "*.sh" is a pattern for grep, not the root's scripts.
  read -ra folders <<<"$where"
  read -ra includes <<<"$patterns"
  for pattern in "${!includes[@]}"; do includes[pattern]="--include=${includes[pattern]}"; done
  while IFS= read -r hit; do
    file=${hit%%:*} rest=${hit#*:}
    number=${rest%%:*} text=${rest#*:}
    case "$file" in
      *.cpp | *.h | *.c) code=${text%%//*} ;;
      *) code=${text%%#*} ;;
    esac
    [[ $code =~ $regex ]] || continue
    ok=""
    for allowed in "$@"; do
      # shellcheck disable=SC2053 # an allowed entry may be a glob
      if [[ $allowed == */ && $file == "$allowed"* ]] || [[ $file == $allowed ]]; then ok=1; fi
    done
    [ -n "$ok" ] || report "rule $name: $file:$number: ${text#"${text%%[![:space:]]*}"}"
  done < <(grep -rnE "${includes[@]}" "$regex" "${folders[@]}" || true)
}

code="app scene game engine platform tools"
cmake_files="CMakeLists.txt cmake app scene game engine platform tools tests bench fuzz dist"
check_rules() {
  # The texture set owns its slots' reference counts.
  rule refcount "$code" "*.cpp *.h" '(\+\+|--)[][A-Za-z0-9_.>()-]*RefCount|RefCount *([-+*/]?=[^=]|\+\+|--)' \
    engine/graph/TextureSet.cpp engine/graph/TextureSet.h
  # The message log grows and drops only through TGame::AddMessage (clearing is anyone's).
  rule messages "$code" "*.cpp *.h" \
    'MessageLog *\. *(push_back|emplace_back|push_front|emplace_front|insert|emplace|erase|pop_back|pop_front|assign|resize|swap)|MessageLog *(\[[^]]*\])? *=[^=]' \
    game/MessageLog.cpp
  # Nothing of the game, the scene, the engine or the platform seeds the random generator.
  rule seed "game scene engine platform" "*.cpp *.h" 'RandSeed *\(' engine/types/qxRandom.cpp engine/types/qxTypes.h
  # Every GL and GLU call goes through the table GL; nothing links libGL or libGLU.
  rule gl-calls "$code" "*.cpp *.h" '(^|[^A-Za-z0-9_.>])(gl|glu)[A-Z][A-Za-z0-9]* *\(' \
    engine/gl/GLTable.cpp engine/gl/GLTable.h engine/gl/recorder/ engine/gl/shaders/
  rule gl-links "$cmake_files" "CMakeLists.txt *.cmake" \
    'OpenGL::|find_package *\( *OpenGL|-l(GL|GLU|opengl32|glu32)([^A-Za-z0-9_]|$)|link_libraries.*[^A-Za-z0-9_$](GL|GLU|opengl32|glu32)([^A-Za-z0-9_]|$)'
  # The six switches of TRenderSettings change only through it (and as the engine makes its
  # context); textures are bound only by the texture set.
  rule render-switches "$code" "*.cpp *.h" \
    'gl(Enable|Disable) *\( *GL_(BLEND|CULL_FACE|DEPTH_TEST|LIGHTING)([^A-Za-z0-9_]|$)|gl(BlendFunc|CullFace) *\(' \
    engine/gl/RenderSettings.cpp engine/gl/qxGL.cpp engine/gl/shaders/
  rule binds "$code" "*.cpp *.h" 'glBindTexture *\(' engine/gl/GLTextureSet.cpp engine/gl/GLTable.cpp engine/gl/GLTable.h \
    engine/gl/recorder/ engine/gl/shaders/
  # The recording GL is linked by tests and benchmarks only.
  rule recorder "CMakeLists.txt cmake app scene game engine platform tools dist" "CMakeLists.txt *.cmake" \
    'qx_gl_recorder' engine/gl/recorder/
  # No code outside the platform layer asks which system it is built for, but the GL headers.
  rule system-ifs "app scene game engine tools tests bench fuzz" "*.cpp *.h *.c" \
    '_WIN32|_WIN64|__linux__|__unix__|__APPLE__|__EMSCRIPTEN__|_MSC_VER|__MINGW32__|__MINGW64__|__CYGWIN__|__FreeBSD__|__ANDROID__' \
    engine/gl/GLHeaders.h
  # The system is chosen in one place: no other CMake file asks which it is.
  rule system-choice "$cmake_files" "CMakeLists.txt *.cmake" \
    '(^|[^A-Za-z0-9_])(WIN32|UNIX|APPLE|MSVC|MINGW|CYGWIN|ANDROID|IOS|EMSCRIPTEN|LINUX|BSD|CMAKE_SYSTEM_NAME|CMAKE_HOST_[A-Z0-9_]+|VELMORA_SYSTEM)([^A-Za-z0-9_]|$)' \
    cmake/System.cmake 'cmake/systems/*.cmake' 'cmake/mingw-w64-*.cmake' cmake/emscripten.cmake
  # Only the key handlers write the key table.
  rule keys "$code" "*.cpp *.h" '(^|[^A-Za-z0-9_.>])Keys *\[[^]]*\] *([-+*/|&^]?=[^=])|(memset|fill|fill_n) *\( *[^,]*(^|[^A-Za-z0-9_.>])Keys' \
    app/Input.cpp game/Globals.cpp
  # Only the game sets the flagship pointer.
  rule player-ship "app scene engine platform tools" "*.cpp *.h" '(^|[^A-Za-z0-9_.>])PlayerShip *=[^=]'
  # Tests make their scratch folders one way, under the build folder.
  rule scratch "tests" "*.cpp *.h *.sh" 'temp_directory_path|mkdtemp|mkstemp|mktemp|tmpnam|tmpfile|GetTempPath|TMPDIR|/tmp([^A-Za-z0-9_]|$)' \
    tests/support/posix/TestSystem.cpp tests/support/windows/TestSystem.cpp tests/support/scratch_folder.sh \
    tests/platform/linux/PulseServerTest.cpp

  # Each rule is cited by the map, and each rule the map cites is one of the above.
  local cited name
  local name_re="\`[a-z0-9-]+\`"
  cited=$(grep -oE "rules? $name_re( (and|,) $name_re)*" "$MAP" | grep -oE "$TICKED" | tr -d '`' | sort -u)
  for name in "${rule_names[@]}"; do
    grep -qx "$name" <<<"$cited" || report "rule $name of scripts/check-map.sh is cited nowhere in the map"
  done
  for name in $cited; do
    [[ " ${rule_names[*]} " == *" $name "* ]] || report "the map cites rule $name, which scripts/check-map.sh does not have"
  done
}

# --- seams -------------------------------------------------------------------------------------
check_seams() {
  local -a seams=()
  local header settings folders folder count found file base part
  mapfile -t seams < <(sed -n '/^## Systems/,/^## /p' "$MAP" | grep -E '^\| ' | cut -d'|' -f3 |
    grep -oE "\`platform/[^\`]+\\.h\`" | tr -d '`')
  [ ${#seams[@]} -gt 0 ] || report "the map's Systems section has no seam table"
  for settings in cmake/systems/*.cmake; do
    folders=$(sed -nE 's/^set\(VELMORA_SYSTEM_FOLDERS ([a-z0-9_ ]+)\)$/\1/p' "$settings")
    local headless=""
    grep -qx 'set(VELMORA_WINDOW_SIDE OFF)' "$settings" && headless=1
    for header in "${seams[@]}"; do
      count=0 found=""
      for folder in $folders; do
        file=$(dirname "$header")/$folder/$(basename "$header" .h).cpp
        [ -e "$file" ] && count=$((count + 1)) found+=" $file"
      done
      if [ -n "$headless" ] && [[ $header != platform/system/* ]] && [ "$count" -eq 0 ]; then continue; fi
      [ "$count" -eq 1 ] || report "the seam $header has $count implementations in the folders of $settings ($folders):$found"
    done
  done
  # Every file of a platform part's system folders implements a seam of the table.
  local all_folders
  all_folders=$(sed -nE 's/^set\(VELMORA_SYSTEM_FOLDERS ([a-z0-9_ ]+)\)$/\1/p' cmake/systems/*.cmake | tr ' ' '\n' | sort -u)
  for part in platform/*/; do
    for folder in $all_folders; do
      for file in "$part$folder"/*.cpp; do
        [ -e "$file" ] || continue
        base=$(basename "$file" .cpp)
        [[ " ${seams[*]} " == *" ${part}$base.h "* ]] || report "$file implements no seam of the map's seam table"
      done
    done
  done
}

check_names
check_layers
check_tests
check_rules
check_seams

if [ "$failures" -gt 0 ]; then
  echo "docs map: $failures claim(s) of ${MAP#"$VELMORA_ROOT"/} do not hold"
  exit 1
fi
echo "docs map: the names, the layer table, the tests, the rules and the seams of ${MAP#"$VELMORA_ROOT"/} hold"
