#!/usr/bin/env bash
# Fails when a C++ source or header differs from the repository's .clang-format, as formatted by
# the clang-format that scripts/deps.sh installs (clang-format-14; other versions format some
# constructs differently). Fails too when that version is missing.
# Run scripts/format-check.sh --fix to format them in place.
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
cd "$VELMORA_ROOT"
CLANG_FORMAT=$(grep -o 'clang-format-[0-9][0-9]*' scripts/deps.sh | sed -n 1p)
[ -n "$CLANG_FORMAT" ] || { echo "format-check: scripts/deps.sh names no clang-format-N package" >&2; exit 1; }
command -v "$CLANG_FORMAT" >/dev/null ||
  { echo "format-check: $CLANG_FORMAT is missing (scripts/deps.sh installs it)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$CLANG_FORMAT" -i "${files[@]}"
else
  "$CLANG_FORMAT" --dry-run --Werror "${files[@]}"
  echo "format-check: ${#files[@]} files formatted as .clang-format says ($CLANG_FORMAT)"
fi
