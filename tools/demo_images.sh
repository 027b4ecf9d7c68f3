#!/usr/bin/env bash
# Regenerates the README's pictures with the demos (headless, offscreen GL):
# docs/images/settings.png from examples/settings.html, and
# docs/images/view-tavrin.png and view-tavrin-preset.png from the view demo
# (the View-built settings page in Tavrin, as it comes and with a preset),
# docs/images/window.png from the window demo under Xvfb, and
# docs/images/python-widgets.png from examples/python/widgets.py under Xvfb.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
tools/demo.sh --out docs/images --size 960x800 examples/settings.html
tools/demo.sh --view --out docs/images --size 1280x460
# docs/images/window.png: the settings page in the framework's own window
# under Xvfb, with the performance overlay, after the window demo's script.
window_out="$(mktemp -d)"
trap 'rm -rf "$window_out"' EXIT
ninja -C build ${ORVANEUI_JOBS:+-j"$ORVANEUI_JOBS"} orvaneui_window_demo
ORVANEUI_PERF_OVERLAY=1 xvfb-run -a -s "-screen 0 1280x800x24" \
  build/examples/orvaneui_window_demo --real --frames 120 --out "$window_out"
cp "$window_out/window.png" docs/images/window.png
# docs/images/python-widgets.png: the Python widget tour in its window on
# a screen of the window's size, taken from the example's own frame loop.
ninja -C build ${ORVANEUI_JOBS:+-j"$ORVANEUI_JOBS"} _orvaneui
PYTHONPATH=build/python xvfb-run -a -s "-screen 0 1100x720x24" \
  /usr/bin/python3 tools/python_screenshot.py docs/images/python-widgets.png examples/python/widgets.py >/dev/null
