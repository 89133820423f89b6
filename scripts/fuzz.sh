#!/usr/bin/env bash
# fuzz.sh -- builds the libFuzzer targets (clang, ASan + UBSan) in build-fuzz and runs them.
#   scripts/fuzz.sh SECONDS [TARGET...]   fuzz each target (all by default) for SECONDS, one after
#                                         another, growing build-fuzz/corpus/<target>
#   scripts/fuzz.sh --replay [TARGET...]  run every target once over its seeds (fuzz/seeds, the
#                                         kept corpus fuzz/corpus, the generated assets and any
#                                         grown corpus): short, for CI
# The targets, their seed folders, input sizes and asset files are those fuzz/CMakeLists.txt
# declares; the configured build lists them in build-fuzz/fuzz/targets.txt.
# fuzz/corpus/<target> holds the inputs of earlier long runs, cut down to those that add coverage
# (libFuzzer's -merge=1 over build-fuzz/corpus/<target>).
# VELMORA_FUZZ_RUNS=N stops each target after N executions if that comes before SECONDS; JOBS and
# VELMORA_WERROR as in scripts/lib/build.sh. A seed folder without files, or an asset pattern that matches no file,
# stops the run naming it.
# The generated assets come from VELMORA_ASSET_DIR, else build/assets, else they are generated
# into build-fuzz/assets. Exits non-zero when any target finds a crash, leak or hang; the input
# is left in build-fuzz/artifacts.
set -euo pipefail

# shellcheck source=scripts/lib/build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"
BUILD=${VELMORA_FUZZ_BUILD:-$VELMORA_ROOT/build-fuzz}

usage() { echo "usage: $0 SECONDS [TARGET...] | --replay [TARGET...]" >&2; exit 2; }
[[ $# -ge 1 ]] || usage
MODE=$1; shift
if [[ $MODE != --replay && ! $MODE =~ ^[0-9]+$ ]]; then usage; fi

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
# A failed allocation (a huge size computed from a header) comes back as null, as it does
# outside ASan, so the libraries' own checks for it run; a failed operator new still throws.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

CC=clang CXX=clang++ BUILD_TYPE=RelWithDebInfo velmora_configure "$BUILD" \
  -DVELMORA_FUZZ=ON -DVELMORA_SANITIZE=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null

# The targets as the build declares them: name, seed folder, max input length, asset patterns.
declare -A SEED_DIR MAX_LEN ASSET_PATTERNS
ALL_TARGETS=()
while read -r name seed_dir max_len patterns; do
  ALL_TARGETS+=("$name")
  SEED_DIR[$name]=$seed_dir
  MAX_LEN[$name]=$max_len
  ASSET_PATTERNS[$name]=$patterns
done <"$BUILD/fuzz/targets.txt"
TARGETS=("$@")
[[ ${#TARGETS[@]} -gt 0 ]] || TARGETS=("${ALL_TARGETS[@]}")
for t in "${TARGETS[@]}"; do
  [[ -n ${SEED_DIR[$t]:-} ]] || { echo "unknown target $t (targets: ${ALL_TARGETS[*]})" >&2; exit 2; }
done
mkdir -p "$BUILD/logs"
if ! velmora_build "$BUILD" --target "${TARGETS[@]}" >"$BUILD/logs/build.log" 2>&1; then
  tail -40 "$BUILD/logs/build.log" >&2
  exit 1
fi

ASSETS=${VELMORA_ASSET_DIR:-$VELMORA_ROOT/build/assets}
if [[ ! -f $ASSETS/data/StarNames.txt ]]; then
  ASSETS=$BUILD/assets
  if [[ ! -f $ASSETS/data/StarNames.txt ]]; then
    velmora_build "$BUILD" --target velmora-assetgen >>"$BUILD/logs/build.log"
    "$BUILD/tools/assetgen/velmora-assetgen" "$ASSETS" >/dev/null
  fi
fi

mkdir -p "$BUILD/artifacts" "$BUILD/logs"
failed=()
for t in "${TARGETS[@]}"; do
  # The seed corpus is rebuilt each run from the tree and the assets.
  seed_dir=$BUILD/seeds/$t
  rm -rf "$seed_dir"; mkdir -p "$seed_dir" "$BUILD/corpus/$t"
  # Each seed folder and asset pattern the target declares must give files: one that gives none
  # stops the run, naming it.
  seeds=("$VELMORA_ROOT/fuzz/seeds/${SEED_DIR[$t]}"/*)
  [[ -f ${seeds[0]} ]] || { echo "fuzz: $t: no seed in fuzz/seeds/${SEED_DIR[$t]}" >&2; exit 1; }
  cp "${seeds[@]}" "$seed_dir"/
  read -ra patterns <<<"${ASSET_PATTERNS[$t]}"
  for pattern in "${patterns[@]}"; do
    files=()
    for f in "$ASSETS"/$pattern; do
      if [[ -f $f ]]; then files+=("$f"); fi
    done
    [[ ${#files[@]} -gt 0 ]] || { echo "fuzz: $t: the asset pattern $pattern matches no file in $ASSETS" >&2; exit 1; }
    cp "${files[@]}" "$seed_dir"/
  done
  if [[ -d $VELMORA_ROOT/fuzz/corpus/$t ]]; then cp "$VELMORA_ROOT/fuzz/corpus/$t"/* "$seed_dir"/; fi
  bin=$BUILD/fuzz/$t
  log=$BUILD/logs/$t.log
  common=(-artifact_prefix="$BUILD/artifacts/$t-" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1)
  start=$(date +%s)
  if [[ $MODE == --replay ]]; then
    # -runs=0 runs each input of the folders once and stops.
    status=0
    "$bin" "${common[@]}" -runs=0 "$seed_dir" "$BUILD/corpus/$t" >"$log" 2>&1 || status=$?
  else
    status=0
    limit=()
    [[ -z ${VELMORA_FUZZ_RUNS:-} ]] || limit=(-runs="$VELMORA_FUZZ_RUNS")
    "$bin" "${common[@]}" "${limit[@]}" -max_len="${MAX_LEN[$t]}" -max_total_time="$MODE" \
      "$BUILD/corpus/$t" "$seed_dir" >"$log" 2>&1 || status=$?
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
  printf '%-12s %s executions in %ss, exit %s\n' "$t" "$execs" "$(( $(date +%s) - start ))" "$status"
  if [[ $status != 0 ]]; then
    failed+=("$t")
    grep -m1 -A25 'ERROR\|runtime error\|==ERROR' "$log" >&2 || tail -30 "$log" >&2
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: findings in ${failed[*]} (inputs in $BUILD/artifacts, logs in $BUILD/logs)" >&2
  exit 1
fi
echo "fuzz: ${#TARGETS[@]} targets, no finding"
