# shellcheck shell=bash
# Sourced first by every script, from the script's own folder: the one way of finding the
# checkout and the one number of parallel jobs.
#   VELMORA_ROOT  the checkout this file belongs to
#   JOBS          parallel compile, test and check jobs (default: every core)
# shellcheck disable=SC2034 # (read by the scripts that source this file)
VELMORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
JOBS=${JOBS:-$(nproc)}
