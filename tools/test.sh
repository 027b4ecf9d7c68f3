#!/usr/bin/env bash
# Builds and runs every test twice (a normal build and an ASan+UBSan build),
# then runs the fuzz targets (clang build).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
tools/setup.sh

JOBS="${ORVANEUI_JOBS:-$(nproc)}"
CCACHE="$(command -v ccache || true)"
# Paths under the clone reach ccache relative to it, so a clone in any folder
# reuses what an earlier one compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
# intercept_tls_get_addr=0: with it, GCC 12's LeakSanitizer records a bogus
# dynamic-TLS range of Mesa's driver libraries ("DTLS 12 at 0x1205-...") under
# ctest and its exit-time tracer crashes scanning it ("Tracer caught signal
# 11"), failing a GPU test that passed.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# One Xvfb server per xvfb-run, kept up between its clients: a server that
# resets when its last client leaves refuses a client connecting meanwhile.
XVFB_ARGS="-noreset -screen 0 1280x1024x24"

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
  (cd "$dir" && xvfb-run -a -s "$XVFB_ARGS" ctest --output-on-failure --timeout 600 -L xvfb) \
    || failed "$dir xvfb tests: $(failed_tests "$dir")"
}

# The README's first demos headless: the example pages (tools/demo.sh) and
# the View-built settings page with its preset (tools/demo.sh --view), each
# failing when a picture is blank.
# The window demo headless on the offscreen driver: the settings page for 120
# frames (a click and typing), the View-built docking workspace for 40 (its
# floating palette dragged, then resized, and a tab dragged to the window
# edge) and the list page for 30 (scrolled to row 500,000, a row selected
# there), each rendered to PNG; it fails when a last frame is blank or the
# script's effect does not show.
run_window_demo() {
  echo "=== window demo ==="
  SDL_VIDEODRIVER=offscreen build/examples/orvaneui_demo --out build/demo-pages >/dev/null || failed "demo"
  SDL_VIDEODRIVER=offscreen build/examples/orvaneui_view_demo --out build/demo-view >/dev/null || failed "demo --view"
  build/examples/orvaneui_window_demo --frames 120 --out build/demo-window || failed "window demo"
  build/examples/orvaneui_window_demo --frames 40 --out build/demo-docking --docking || failed "window demo --docking"
  build/examples/orvaneui_window_demo --lists --frames 30 --out build/demo-lists || failed "window demo --lists"
  # The embedding host (its own SDL window, GL context and loop; the settings
  # page through a Ui): it fails when its scripted click misses its handler.
  build/examples/orvaneui_embed_host --frames 30 || failed "embed host"
  # Without a display and without --frames it must fail at once, not run an
  # invisible window for ever.
  local out rc=0
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 build/examples/orvaneui_embed_host 2>&1) || rc=$?
  [[ $rc == 1 && $out == *"no display: run it under xvfb-run"* ]] || failed "embed host without a display (exit $rc)"
  # The Python examples, each for a number of frames (their own --frames).
  SDL_VIDEODRIVER=offscreen PYTHONPATH=build/python /usr/bin/python3 examples/python/hello.py --frames 120 \
    || failed "examples/python/hello.py"
  SDL_VIDEODRIVER=offscreen PYTHONPATH=build/python /usr/bin/python3 examples/python/widgets.py --frames 120 \
    >/dev/null || failed "examples/python/widgets.py"
}

# The benchmarks that check what they measure (an unchanged pass that sends
# patches, a click that misses, a page that no longer builds), each run once
# with the fewest iterations under Xvfb: a smoke run that catches a crash or
# a failed check, not a timing. Google Benchmark exits 0 after a failed
# check, so its "ERROR OCCURRED" line counts too.
run_bench_smoke() {
  echo "=== benchmark smoke runs ==="
  local name program log
  mkdir -p build/bench-smoke
  for name in app_frame_bench app_start_bench controls_bench dispatch_bench dock_bench nanovg_backend_bench \
      renderer_bench row_controls_bench select_rows_memory_bench style_resolve_bench text_typing_bench \
      textarea_draw_bench ui_embed_bench view_bench window_bench; do
    program=build/bench/$name log=build/bench-smoke/$name.log
    if ! xvfb-run -a -s "$XVFB_ARGS" "$program" --benchmark_min_time=0 >"$log" 2>&1 \
      || grep -q "ERROR OCCURRED" "$log"; then
      grep "ERROR OCCURRED" "$log" || tail -n 20 "$log"
      failed "benchmark $name"
    fi
  done
  log=build/bench-smoke/python_app_click_bench.log
  build/bindings/python/python_app_click_bench --benchmark_min_time=0 >"$log" 2>&1 \
    || { tail -n 20 "$log"; failed "benchmark python_app_click_bench"; }
}

# consumer_run <step> <program>: runs the consumer that step built, which
# prints the laid-out rectangle of its page's #content.
consumer_run() {
  local expected="#content: x=240 y=0 w=560 h=300" out
  if ! out=$("$2"); then failed "consumer ($1): run"; return; fi
  [[ $out == "$expected" ]] || failed "consumer ($1): printed '$out', not '$expected'"
}

# A project of the user's own, examples/consumer, on orvaneui three ways: the
# normal build installed into a temporary prefix and found with find_package,
# the same prefix through pkg-config, and orvaneui built along with it through
# add_subdirectory (the library alone, in the consumer's default build type,
# in batches).
run_consumer() {
  echo "=== consumer ==="
  local work="$ROOT/build/consumer" src="$ROOT/examples/consumer"
  # The add_subdirectory build is kept between runs, like the normal build.
  rm -rf "$work/prefix" "$work/package" "$work/consumer-pkg-config" "$work/staged"
  # The README's `cmake --install build`, to the default prefix but staged
  # under DESTDIR: the module must land in the folder of python3's own
  # search path for that prefix (/usr/local/lib/python3.11/dist-packages).
  local prefix site
  prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' build/CMakeCache.txt)
  site=$(/usr/bin/python3 -c 'import sys; print(next((p for p in sys.path if p.startswith(sys.argv[1] + "/lib/")), ""))' "$prefix")
  if ! DESTDIR="$work/staged" cmake --install build >/dev/null || [[ -z $site ]] \
    || ! PYTHONPATH="$work/staged$site" /usr/bin/python3 -c 'import _orvaneui, sys; assert _orvaneui.__file__.startswith(sys.argv[1])' "$work/staged$site" \
    || [[ ! -f $work/staged$site/_orvaneui.pyi ]]; then
    failed "consumer: cmake --install build puts the Python module outside python3's path for $prefix ('$site')"
  fi
  if cmake --install build --prefix "$work/prefix" >/dev/null; then
    # Any other prefix: the same folder under it, which PYTHONPATH names.
    PYTHONPATH="$work/prefix/${site#"$prefix"/}" /usr/bin/python3 -c 'import _orvaneui' \
      && [[ -f $work/prefix/${site#"$prefix"/}/_orvaneui.pyi ]] || failed "consumer: the Python module under --prefix"
    if cmake -S "$src" -B "$work/package" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null \
      && ninja -C "$work/package" -j "$JOBS"; then
      consumer_run "find_package" "$work/package/consumer"
    else
      failed "consumer (find_package): configure or build against the installed prefix"
    fi
    local pc_flags
    if pc_flags=$(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags --libs orvaneui) \
      && c++ -std=c++20 "$src/main.cpp" $pc_flags -o "$work/consumer-pkg-config"; then
      consumer_run "pkg-config" "$work/consumer-pkg-config"
    else
      failed "consumer (pkg-config): build with pkg-config --cflags --libs orvaneui"
    fi
  else
    failed "consumer: cmake --install build --prefix $work/prefix"
  fi
  if cmake -S "$src" -B "$work/subdirectory" -G Ninja -DORVANEUI_SOURCE_DIR="$ROOT" -DCMAKE_UNITY_BUILD=ON \
       ${CCACHE:+-DCMAKE_CXX_COMPILER_LAUNCHER="$CCACHE" -DCMAKE_C_COMPILER_LAUNCHER="$CCACHE"} >/dev/null \
    && ninja -C "$work/subdirectory" -j "$JOBS"; then
    consumer_run "add_subdirectory" "$work/subdirectory/consumer"
  else
    failed "consumer (add_subdirectory): configure or build with orvaneui as a subfolder"
  fi
}

# Every libFuzzer target for a bounded time each, seeded with the inputs of
# faults found so far; a crash, a leak or an input that runs longer than the
# timeout (a hang) fails the run. New inputs go to build-fuzz/corpus only.
run_fuzz() {
  local dir=build-fuzz seconds="${ORVANEUI_FUZZ_SECONDS:-30}"
  echo "=== $dir ==="
  cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang-15 -DCMAKE_CXX_COMPILER=clang++-15 \
    -DORVANEUI_FUZZ=ON -DORVANEUI_BUILD_BENCH=OFF -DORVANEUI_BUILD_PYTHON=OFF -DCMAKE_UNITY_BUILD=ON >/dev/null
  # orvaneui_public_headers: each public header compiled on its own by clang too.
  ninja -C "$dir" -j "$JOBS" css_fuzz document_fuzz tools_json_fuzz woff_fuzz svg_fuzz font_fuzz font_fuzz_seeds \
    view_output_fuzz virtual_change_fuzz text_lines_fuzz orvaneui_public_headers
  # Every compiled parser, NanoVG and Yoga included, carries the fuzzer's instrumentation.
  (cd "$dir" && ctest --output-on-failure -R '^build_instrumentation$') || failed "fuzz build instrumentation"
  # The font seeds are fonts built by a program, not files kept in the tree.
  "$dir/tests/font_fuzz_seeds" "$dir/seeds/font" || failed "font fuzz seeds"
  # Each target runs on one core: $JOBS of them at a time, each for the full
  # time, its output kept apart and printed in order once all have ended.
  local names=(css document tools_json woff svg font view_output virtual_change text_lines)
  rm -rf "$dir/runs" && mkdir -p "$dir/runs"
  for name in "${names[@]}"; do
    while (($(jobs -rp | wc -l) >= JOBS)); do wait -n || true; done
    fuzz_one "$dir" "$name" "$seconds" &
  done
  wait || true
  for name in "${names[@]}"; do
    cat "$dir/runs/$name.log"
    [[ $(cat "$dir/runs/$name.status" 2>/dev/null) == 0 ]] || failed "fuzz $name"
  done
}

# fuzz_one <dir> <name> <seconds>: one target over its corpus and seeds; its
# output goes to <dir>/runs/<name>.log, its exit status to <name>.status.
fuzz_one() {
  local dir=$1 name=$2 seconds=$3 s seeds=() rc=0
  mkdir -p "$dir/corpus/$name"
  for s in "tests/fuzz/corpus/$name" "$dir/seeds/$name"; do [[ -d $s ]] && seeds+=("$s"); done
  "$dir/tests/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus/$name" "${seeds[@]}" \
    >"$dir/runs/$name.log" 2>&1 || rc=$?
  echo "$rc" >"$dir/runs/$name.status"
}

# Line tables only: full debug info in both builds took some 8 GB of disk.
run_config build -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
run_window_demo
run_bench_smoke
run_consumer
# llvmpipe on one thread under the sanitizers: fewer threads for
# LeakSanitizer's tracer to stop at exit; pixels are the same. Should its
# tracer still crash after a test has passed, the sanitizer build's test
# launcher, tools/lsan_retry.sh, runs that test once more.
# The examples run in the normal build only; the sanitizer build leaves them out.
# The normal build compiles each library file on its own (so each stands
# alone); the sanitizer, fuzz and add_subdirectory builds compile the library
# in batches (unity builds), a fraction of the work on a machine of two cores.
LP_NUM_THREADS=0 run_config build-asan -DORVANEUI_SANITIZE=ON -DORVANEUI_BUILD_BENCH=OFF -DORVANEUI_BUILD_EXAMPLES=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_C_FLAGS_DEBUG="-g1" -DCMAKE_CXX_FLAGS_DEBUG="-g1"
run_fuzz
if ((status)); then
  echo "=== failed ==="
  printf '  %s\n' "${failures[@]}"
else
  echo "=== all passed ==="
fi
exit $status
