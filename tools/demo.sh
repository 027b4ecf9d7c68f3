#!/usr/bin/env bash
# Builds the demo and renders the example pages to PNG files headless (SDL's
# offscreen video driver, Mesa's software OpenGL). Arguments go to the demo:
#   tools/demo.sh [--out DIR] [--size WxH] [page.html ...]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
tools/setup.sh
cmake -S . -B build -G Ninja >/dev/null
ninja -C build ${ORVANEUI_JOBS:+-j"$ORVANEUI_JOBS"} orvaneui_demo
SDL_VIDEODRIVER=offscreen exec build/examples/orvaneui_demo "$@"
