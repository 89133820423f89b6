#!/usr/bin/env bash
# Fails when a C++ source or header differs from the repository's .clang-format (clang-format 14).
# Run scripts/format-check.sh --fix to format them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format)}
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$CLANG_FORMAT" -i "${files[@]}"
else
  "$CLANG_FORMAT" --dry-run --Werror "${files[@]}"
  echo "format-check: ${#files[@]} files formatted as .clang-format says"
fi
