#!/usr/bin/env bash
# Builds and runs every test twice (a normal build and an ASan+UBSan build),
# then runs the fuzz targets (clang build).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
tools/setup.sh

JOBS="${ORVANEUI_JOBS:-$(nproc)}"
# intercept_tls_get_addr=0: with it, GCC 12's LeakSanitizer records a bogus
# dynamic-TLS range of Mesa's driver libraries ("DTLS 12 at 0x1205-...") under
# ctest and its exit-time tracer crashes scanning it ("Tracer caught signal
# 11"), failing a GPU test that passed.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
failures=()
# Records a failed step; the list is printed last, where a log's tail shows it.
failed() { status=1; failures+=("$*"); }
# The names of the tests ctest saw fail in the run it just made in $1.
failed_tests() { [[ -f $1/Testing/Temporary/LastTestsFailed.log ]] && cut -d: -f2 "$1/Testing/Temporary/LastTestsFailed.log" | paste -sd' '; }

run_config() {
  local dir=$1; shift
  echo "=== $dir ==="
  cmake -S . -B "$dir" -G Ninja -DORVANEUI_WERROR=ON "$@" >/dev/null
  ninja -C "$dir" -j "$JOBS"
  (cd "$dir" && ctest -j "$JOBS" --output-on-failure --timeout 600 -LE xvfb) || failed "$dir tests: $(failed_tests "$dir")"
  # The window tests that need a real X11 display, one at a time on one Xvfb.
  (cd "$dir" && xvfb-run -a ctest --output-on-failure --timeout 600 -L xvfb) || failed "$dir xvfb tests: $(failed_tests "$dir")"
}

# The window demo headless on the offscreen driver: the settings page for 120
# frames (a click and typing), the View-built docking workspace for 40 (its
# floating palette dragged, then resized, and a tab dragged to the window
# edge) and the list page for 30 (scrolled to row 500,000, a row selected
# there), each rendered to PNG; it fails when a last frame is blank or the
# script's effect does not show.
run_window_demo() {
  echo "=== window demo ==="
  build/examples/orvaneui_window_demo --frames 120 --out build/demo-window || failed "window demo"
  build/examples/orvaneui_window_demo --frames 40 --out build/demo-docking --docking || failed "window demo --docking"
  build/examples/orvaneui_window_demo --lists --frames 30 --out build/demo-lists || failed "window demo --lists"
  # The embedding host (its own SDL window, GL context and loop; the settings
  # page through a Ui): it fails when its scripted click misses its handler.
  build/examples/orvaneui_embed_host --frames 30 || failed "embed host"
}

# Every libFuzzer target for a bounded time each, seeded with the inputs of
# faults found so far; a crash, a leak or an input that runs longer than the
# timeout (a hang) fails the run. New inputs go to build-fuzz/corpus only.
run_fuzz() {
  local dir=build-fuzz seconds="${ORVANEUI_FUZZ_SECONDS:-30}"
  echo "=== $dir ==="
  cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang-15 -DCMAKE_CXX_COMPILER=clang++-15 \
    -DORVANEUI_FUZZ=ON -DORVANEUI_BUILD_BENCH=OFF >/dev/null
  ninja -C "$dir" -j "$JOBS" css_fuzz document_fuzz tools_json_fuzz woff_fuzz svg_fuzz font_fuzz font_fuzz_seeds \
    view_output_fuzz virtual_change_fuzz text_lines_fuzz
  # The font seeds are fonts built by a program, not files kept in the tree.
  "$dir/tests/font_fuzz_seeds" "$dir/seeds/font" || failed "font fuzz seeds"
  for name in css document tools_json woff svg font view_output virtual_change text_lines; do
    mkdir -p "$dir/corpus/$name"
    local seeds=()
    for s in "tests/fuzz/corpus/$name" "$dir/seeds/$name"; do [[ -d $s ]] && seeds+=("$s"); done
    "$dir/tests/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus/$name" "${seeds[@]}" || failed "fuzz $name"
  done
}

# Line tables only: full debug info in both builds took some 8 GB of disk.
run_config build -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
run_window_demo
# llvmpipe on one thread under the sanitizers: fewer threads for
# LeakSanitizer's tracer to stop at exit; pixels are the same. Should its
# tracer still crash after a test has passed, the sanitizer build's test
# launcher, tools/lsan_retry.sh, runs that test once more.
LP_NUM_THREADS=0 run_config build-asan -DORVANEUI_SANITIZE=ON -DORVANEUI_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-g1" -DCMAKE_CXX_FLAGS_DEBUG="-g1"
run_fuzz
if ((status)); then
  echo "=== failed ==="
  printf '  %s\n' "${failures[@]}"
else
  echo "=== all passed ==="
fi
exit $status
