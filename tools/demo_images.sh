#!/usr/bin/env bash
# Regenerates the README's pictures with the demos (headless, offscreen GL):
# docs/images/settings.png from examples/settings.html, and
# docs/images/view-tavrin.png and view-tavrin-preset.png from the view demo
# (the View-built settings page in Tavrin, as it comes and with a preset).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
tools/demo.sh --out docs/images --size 960x800 examples/settings.html
tools/demo.sh --view --out docs/images --size 1280x460
