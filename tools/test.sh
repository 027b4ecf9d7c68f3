#!/usr/bin/env bash
# Builds and runs every test twice: a normal build and an ASan+UBSan build.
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

run_config build
run_config build-asan -DORVANEUI_SANITIZE=ON -DORVANEUI_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
exit $status
