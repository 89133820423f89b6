#!/usr/bin/env bash
# The platform's quit requests from outside, as a user makes them: SIGINT (Ctrl-C in a
# terminal; under Wine, the console's Ctrl-C event of a Windows program). The first, while the
# message loop defers it, is recorded and the program goes on; the second ends it at once with
# its ExitCode (7 here).
# Usage: quit_signals_test.sh <velmora-quit-probe>; VELMORA_RUN, when set, runs it (Wine).
set -euo pipefail
# shellcheck source=tests/support/scratch_folder.sh
source "$(dirname "$(realpath "$0")")/../support/scratch_folder.sh"
program=$1
run=${VELMORA_RUN:-}
velmora_scratch_folder quit-signals
# Job control: a background job of a script would otherwise start with SIGINT ignored.
set -m
$run "$program" >"$work/out" 2>&1 &
pid=$!
# wait_for TEXT: up to half a minute for the program to print TEXT.
wait_for() {
  for _ in $(seq 300); do
    grep -qF "$1" "$work/out" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAIL: the program never printed '$1':"
  cat "$work/out"
  exit 1
}
wait_for "waiting: a deferred request"
kill -INT "$pid"
wait_for "recorded; going on"
wait_for "waiting: a request that ends the program"
kill -INT "$pid"
status=0
wait "$pid" || status=$?
echo "status $status after the second request"
[ "$status" -eq 7 ] || { cat "$work/out"; exit 1; }
echo "quit signals test passed"
