# shellcheck shell=bash
# Sourced by the shell tests: their scratch folder, made as MakeScratchFolder makes the test
# programs' (tests/support/TestSystem.h), under the build folder's test-scratch/, which CTest
# passes in VELMORA_SCRATCH (run by hand without it: the system's folder for temporary files).
# TMPDIR stays as it is: Wine keeps its server's socket there, and every program of one Wine
# prefix must find the same server.

# velmora_scratch_folder NAME: makes a fresh folder NAME-XXXXXX there, sets work to it and removes
# it when the script exits.
velmora_scratch_folder() {
  local root=${VELMORA_SCRATCH:-${TMPDIR:-/tmp}}
  mkdir -p "$root"
  work=$(mktemp -d "$root/$1-XXXXXX")
  trap 'rm -rf "$work"' EXIT
}
