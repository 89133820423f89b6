#!/usr/bin/env bash
# update-doc-pictures.sh -- refreshes the pictures in docs/dev that tests draw (the tests labelled
# "pictures": the explosion, the textured model). Builds those tests, runs them (they write into
# <build>/test-pictures, never into the source tree) and copies what they wrote into docs/dev.
# BUILD_DIR and JOBS as in scripts/lib/build.sh.
set -euo pipefail
# shellcheck source=scripts/lib/build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
cd "$VELMORA_ROOT"
[ -f "$BUILD_DIR/CMakeCache.txt" ] || velmora_configure "$BUILD_DIR"
velmora_build "$BUILD_DIR"
pictures=$BUILD_DIR/test-pictures
rm -rf "$pictures"
(cd "$BUILD_DIR" && ctest -L pictures -j "$JOBS" --output-on-failure)
shopt -s nullglob
written=("$pictures"/*.png)
[ ${#written[@]} -gt 0 ] || { echo "update-doc-pictures: the tests wrote no picture into $pictures" >&2; exit 1; }
cp "${written[@]}" docs/dev/
for f in "${written[@]}"; do echo "docs/dev/$(basename "$f")"; done
