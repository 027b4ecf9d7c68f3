#!/usr/bin/env bash
# Builds the Python module and the native benchmarks beside it in the normal
# build and reports the call overhead (bench/python/call_overhead.py) and the
# document driver (bench/python/document_bench.py), the widget updates and
# virtual lists (bench/python/widget_update.py) and a Python view builder
# (bench/python/builder_bench.py), a string list of 1,000,000 names against
# a provider (bench/python/string_list_bench.py), a click into a Python on_click
# (bench/python/app_click.py), the time to an App's first frame, headless
# (bench/python/first_frame.py), an idle App's processor time and
# wake-ups (bench/python/idle_window.py) and a hello App's resident memory
# (bench/python/window_memory.py) against their goals; exits 1 when a goal is
# missed.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
tools/setup.sh
cmake -S . -B build -G Ninja >/dev/null
ninja -C build ${ORVANEUI_JOBS:+-j"$ORVANEUI_JOBS"} _orvaneui python_bridge_bench python_document_bench \
  widget_update_bench view_bench python_app_click_bench
status=0
PYTHONPATH=build/python /usr/bin/python3 bench/python/call_overhead.py \
  --bridge-bench build/bindings/python/python_bridge_bench || status=1
PYTHONPATH=build/python /usr/bin/python3 bench/python/document_bench.py \
  --native-bench build/bindings/python/python_document_bench || status=1
PYTHONPATH=build/python /usr/bin/python3 bench/python/widget_update.py \
  --native-bench build/bench/widget_update_bench || status=1
PYTHONPATH=build/python /usr/bin/python3 bench/python/builder_bench.py \
  --view-bench build/bench/view_bench || status=1
PYTHONPATH=build/python /usr/bin/python3 bench/python/string_list_bench.py || status=1
PYTHONPATH=build/python /usr/bin/python3 bench/python/app_click.py \
  --native-bench build/bindings/python/python_app_click_bench || status=1
PYTHONPATH=build/python /usr/bin/python3 bench/python/first_frame.py || status=1
PYTHONPATH=build/python /usr/bin/python3 bench/python/idle_window.py || status=1
PYTHONPATH=build/python /usr/bin/python3 bench/python/window_memory.py || status=1
exit "$status"
