#!/usr/bin/env bash
# Builds and runs every test twice (a normal build and an ASan+UBSan build),
# then runs the fuzz targets (clang build).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
tools/setup.sh

JOBS="${ORVANEUI_JOBS:-$(nproc)}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
run_config() {
  local dir=$1; shift
  echo "=== $dir ==="
  cmake -S . -B "$dir" -G Ninja -DORVANEUI_WERROR=ON "$@" >/dev/null
  ninja -C "$dir" -j "$JOBS"
  (cd "$dir" && ctest -j "$JOBS" --output-on-failure --timeout 600) || status=1
}

# Every libFuzzer target for a bounded time each, seeded with the inputs of
# faults found so far; a crash, a leak or an input that runs longer than the
# timeout (a hang) fails the run. New inputs go to build-fuzz/corpus only.
run_fuzz() {
  local dir=build-fuzz seconds="${ORVANEUI_FUZZ_SECONDS:-30}"
  echo "=== $dir ==="
  cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DORVANEUI_FUZZ=ON -DORVANEUI_BUILD_BENCH=OFF >/dev/null
  ninja -C "$dir" -j "$JOBS" css_fuzz document_fuzz tools_json_fuzz woff_fuzz svg_fuzz
  for name in css document tools_json woff svg; do
    mkdir -p "$dir/corpus/$name"
    "$dir/tests/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus/$name" "tests/fuzz/corpus/$name" || status=1
  done
}

run_config build
run_config build-asan -DORVANEUI_SANITIZE=ON -DORVANEUI_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
run_fuzz
exit $status
