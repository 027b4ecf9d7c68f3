#!/usr/bin/env bash
# Writes the visual suite's reference pictures again after an intended change
# to how pages render: every page in tests/visual (and each example page) is
# rendered headless and its PNG beside it replaced. A test name filter picks
# some pages, e.g. tools/visual_refs.sh '*borders*'. Look at every changed
# picture before committing it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
tools/setup.sh
cmake -S . -B build -G Ninja >/dev/null
ninja -C build ${ORVANEUI_JOBS:+-j"$ORVANEUI_JOBS"} render_test
ORVANEUI_VISUAL_UPDATE=1 SDL_VIDEODRIVER=offscreen \
  build/tests/render_test --gtest_filter="Pages/VisualSuite.PageMatchesItsReference/${1:-*}"
git status --short tests/visual
