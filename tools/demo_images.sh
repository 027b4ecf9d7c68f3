#!/usr/bin/env bash
# Regenerates the README's picture, docs/images/settings.png, from
# examples/settings.html with the demo (headless, offscreen GL).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
tools/demo.sh --out docs/images --size 960x800 examples/settings.html
