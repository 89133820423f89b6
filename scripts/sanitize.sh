#!/usr/bin/env bash
# sanitize.sh -- builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan and runs the test suite there, all but the tests labelled "long". Leak checking is
# on; scripts/lsan.supp silences leaks inside the system's GL drivers and fontconfig, which we
# cannot free. A leak of a GL driver that SDL has already unloaded shows only an unknown module
# and cannot be suppressed (full unwinding would reach SDL, but deadlocks the app tests).
# JOBS as in scripts/lib/build.sh.
set -euo pipefail
# shellcheck source=scripts/lib/build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
BUILD=${VELMORA_ASAN_BUILD:-$VELMORA_ROOT/build-asan}

start=$(date +%s)
# -O1 with line tables only (-g1): the level the sanitizers are made for, reports that name the
# file and line of every frame, and about 60 % of the build time of -O2 -g (the tests run as
# fast: measured side by side, 80 s against 78 s on two cores).
flags="-O1 -g1 -DNDEBUG"
BUILD_TYPE=RelWithDebInfo velmora_configure "$BUILD" -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" >/dev/null
# intercept_tls_get_addr=0: the sanitizer runtime's guess at the bounds of a dynamic TLS block
# (GCC 12's, with this glibc) sometimes takes a stray word for a block header, and the leak
# checker then crashes scanning it ("Tracer caught signal 11", a test passing its cases fails at
# exit). Without it, dynamic TLS is no root for the leak checker: it can only report more, never
# hide a leak.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$VELMORA_ROOT/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The build also runs the asset generator and velmora-check under the sanitizers.
velmora_build "$BUILD"
built=$(date +%s)
status=0
(cd "$BUILD" && ctest -LE long -j "$JOBS" --output-on-failure) || status=$?
echo "sanitize: build $((built - start))s, tests $(( $(date +%s) - built ))s"
exit $status
