#!/usr/bin/env bash
# Builds and runs the main demo.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
tools/setup.sh
cmake -S . -B build -G Ninja >/dev/null
ninja -C build orvaneui_demo
exec build/examples/orvaneui_demo "$@"
