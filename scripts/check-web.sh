#!/usr/bin/env bash
# check-web.sh -- the web build as CI checks it, after ./test.sh has made the Linux build in
# build/ (its velmora-sim and its asset folder are used here):
#   1. scripts/web.sh: the tools, the libraries and the web build (the simulator for Node.js,
#      the game's page and its zip); clang-tidy over the files of the web/ folders;
#   2. the same galaxy: velmora-sim's printout for four seeds at 200,000 ticks, Linux's and the
#      web build's under Node.js, the same bytes, each run in the Linux build's asset folder;
#      and a folder without the data: the web simulator names it and ends with status 1.
#   3. the page: the zip unpacked and served on 127.0.0.1, opened in Debian's headless chromium
#      (playwright-core, pinned in scripts/web-check/package.json and its lock file, installed
#      with npm ci) in the galaxy the native scene tests draw (its seed, FixedGalaxySeed): no
#      console error, the logo, the music at the sound output, then the home system, compared
#      with the Linux build's home frame (frame_dump); W held flies the flagship; M opens the
#      map, a system and a point in it chosen, the send-fleet button logs "Sending fleet to ";
#      a start with a picture taken out of the page's data shows the loader's text in the page.
#   check-web.sh --bench [ARG...] instead of 2 and 3 measures the page's speed (bench_page).
# WEB_BUILD_DIR (default build-web), BUILD_DIR (the Linux build, default build) and JOBS as in
# scripts/lib/build.sh; other arguments go to scripts/web.sh. The printouts are left in
# build-web/check/sim/, the page's screenshots in build-web/check/page/.
set -euo pipefail
# shellcheck source=scripts/lib/build.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/build.sh"

fail() {
  echo "check-web: $*" >&2
  exit 1
}
step_start=$(date +%s)
took() {
  local now
  now=$(date +%s)
  echo "check-web: $1 ($((now - step_start)) s)"
  step_start=$now
}
# web_sim ARG...: the web build's simulator under Node.js (whose own fetch would ask for the
# .wasm file by URL), in the working folder.
web_sim() { node --no-experimental-fetch "$web_sim_js" "$@"; }

# --- 1. The web build --------------------------------------------------------------------------
build_web() {
  local made
  mapfile -t made < <(bash scripts/web.sh "$@")
  web_sim_js=${made[0]:-}
  web_zip=${made[1]:-}
  [ -f "$web_sim_js" ] || fail "scripts/web.sh made no velmora-sim.js"
  [ -f "$web_zip" ] || fail "scripts/web.sh made no page package"
  build=$(realpath "$WEB_BUILD_DIR")
  took "built $(basename "$web_sim_js") and $(basename "$web_zip")"
  # clang-tidy over the files only the web build compiles (the Linux pass checks the rest).
  bash scripts/tidy.sh "$build"
  took "clang-tidy of the web files"
}

# --- 2. The same galaxy on Linux and in the web build ------------------------------------------
compare_systems() {
  local sims=$build/check/sim seed linux status
  rm -rf "$sims"
  mkdir -p "$sims/no-data"
  for seed in 7 1905 42 20240601; do
    (cd "$LINUX_BUILD/assets" && "$linux_sim" --seed "$seed" --ticks 200000 >"$sims/linux-$seed.txt") &
    linux=$!
    (cd "$LINUX_BUILD/assets" && web_sim --seed "$seed" --ticks 200000 >"$sims/web-$seed.txt") ||
      fail "seed $seed: the web simulator failed"
    wait "$linux"
    cmp "$sims/linux-$seed.txt" "$sims/web-$seed.txt" || fail "seed $seed: the printouts differ ($sims)"
    echo "check-web: seed $seed, 200000 ticks: the same $(wc -c <"$sims/linux-$seed.txt") bytes on Linux and under Node.js"
  done
  # Without a data folder it looks in the working folder alone (a web program has no file of
  # its own to look beside), says so and fails.
  status=0
  (cd "$sims/no-data" && web_sim --ticks 10 >/dev/null 2>"$sims/no-data.txt") || status=$?
  [ "$status" = 1 ] || fail "without data the web simulator ended with status $status"
  grep -qF 'cannot find its data' "$sims/no-data.txt" || fail "without data: $(cat "$sims/no-data.txt")"
  grep -qx "$sims/no-data" "$sims/no-data.txt" || fail "without data, the folder is not named: $(cat "$sims/no-data.txt")"
  echo "check-web: without data the web simulator names its working folder and ends with status 1"
  took "simulations"
}

# --- 3. The page in a headless browser ----------------------------------------------------------
# serve_page: the browser's driver installed, the zip unpacked and served on 127.0.0.1 (a free
# port of the system's choosing, read from the server's first line); sets page_url and server.
serve_page() {
  local check=$build/check npm=$build/check/npm served=$build/check/served port=""
  rm -rf "$served"
  mkdir -p "$npm" "$served"
  cp scripts/web-check/package.json scripts/web-check/package-lock.json scripts/web-check/*.mjs "$npm/"
  (cd "$npm" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null) || fail "npm ci of the browser check failed"
  unzip -q "$web_zip" -d "$served"
  (cd "$served"/velmora-*-web && exec python3 -u -m http.server 0 --bind 127.0.0.1) >"$check/server.log" 2>&1 &
  server=$!
  for _ in $(seq 100); do
    port=$(sed -n 's/^Serving HTTP on [0-9.]* port \([0-9]*\).*/\1/p' "$check/server.log")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { kill "$server"; fail "the page's server did not start: $(cat "$check/server.log")"; }
  page_url=http://127.0.0.1:$port/index.html
}

stop_page() {
  kill "$server"
  wait "$server" 2>/dev/null || true
}

check_page() {
  local check=$build/check dump status=0
  rm -rf "$check/page" "$check/native"
  mkdir -p "$check/page" "$check/native"
  # The native home frame of that galaxy, made meanwhile.
  (cd "$LINUX_BUILD/assets" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$LINUX_BUILD/bench/app/frame_dump" --shots="$check/native" >"$check/native.log" 2>&1) &
  dump=$!
  serve_page
  wait "$dump" || { stop_page; fail "frame_dump made no native home frame: $(tail -n 3 "$check/native.log")"; }
  node "$check/npm/check-page.mjs" "$page_url" "$check/page" "$check/native/home.png" "$fixed_seed" || status=$?
  stop_page
  [ "$status" = 0 ] || fail "the page failed in the browser (screenshots in $check/page)"
  took "the page in headless chromium"
}

# --- The speed of the page, when asked (--bench) ------------------------------------------------
# The page's download (the .wasm and .data files, as served and gzip-compressed), its start and
# its frames and ticks in headless chromium, and the Linux build's frames of the same scenes
# (bench_frame, one 1092 x 819 window) beside them. Figures, no verdict: nothing here fails on a
# slow machine.
bench_page() {
  local check=$build/check folder f
  rm -rf "$check/bench"
  mkdir -p "$check/bench"
  serve_page
  folder=$(echo "$check"/served/velmora-*-web)
  for f in velmora.wasm velmora.data; do
    echo "bench-web: $f $(wc -c <"$folder/$f") bytes, gzip -9 $(gzip -9c "$folder/$f" | wc -c) bytes"
  done
  node "$check/npm/bench-page.mjs" "$page_url" "$check/bench" "$fixed_seed" || { stop_page; fail "the page's benchmark failed"; }
  stop_page
  (cd "$LINUX_BUILD/assets" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$LINUX_BUILD/bench/app/bench_frame" \
    --benchmark_filter='^(FrameScene/(home|galaxy-map|system-map|fight)/|StartupToFirstFrame/)' 2>/dev/null) |
    awk '/^(FrameScene|StartupToFirstFrame)/ { ms = $2; if ($3 == "us") ms /= 1000; if ($3 == "ns") ms /= 1e6
      if ($1 ~ /^Startup/) printf "bench-web: native %s: %.0f ms from the start to the first frame\n", $1, ms
      else printf "bench-web: native %s: a tick and its picture %.2f ms (%.0f a second at most)\n", $1, ms, 1000 / ms }'
}

cd "$VELMORA_ROOT"
WEB_BUILD_DIR=${WEB_BUILD_DIR:-build-web}
export WEB_BUILD_DIR
LINUX_BUILD=$(realpath "$BUILD_DIR")
linux_sim=$LINUX_BUILD/tools/sim/velmora-sim
# The seed of the scene tests' galaxy, which frame_dump draws.
fixed_seed=$(sed -n 's/^constexpr uint32_t FixedGalaxySeed = \([0-9]*\);$/\1/p' tests/support/Scenes.h)
[ -n "$fixed_seed" ] || fail "no FixedGalaxySeed in tests/support/Scenes.h"
[ -x "$linux_sim" ] && [ -f "$LINUX_BUILD/assets/data/StarNames.txt" ] || fail "no Linux build in $LINUX_BUILD (./test.sh makes it)"

if [ "${1:-}" = --bench ]; then
  shift
  build_web "$@"
  bench_page
  exit 0
fi
build_web "$@"
compare_systems
check_page
echo "check-web: passed"
