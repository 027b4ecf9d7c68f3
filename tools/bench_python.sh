#!/usr/bin/env bash
# Builds the Python module and the embedded bridge benchmark in the normal
# build and reports the call overhead against its goals
# (bench/python/call_overhead.py); exits 1 when a goal is missed.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
tools/setup.sh
cmake -S . -B build -G Ninja >/dev/null
ninja -C build ${ORVANEUI_JOBS:+-j"$ORVANEUI_JOBS"} _orvaneui python_bridge_bench
PYTHONPATH=build/python exec /usr/bin/python3 bench/python/call_overhead.py \
  --bridge-bench build/bindings/python/python_bridge_bench
