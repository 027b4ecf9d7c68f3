#!/usr/bin/env bash
# Builds the demos, the embedding host and the Python module, and renders the
# example pages to PNG files headless (SDL's offscreen video driver, Mesa's
# software OpenGL); it fails when a picture is blank. Arguments go to the demo:
#   tools/demo.sh [--out DIR] [--size WxH] [page.html ...]
# With --window first, the View-built settings page (or the page given)
# opens in the framework's own window instead (a display is needed), or runs
# headless for a number of frames and writes the last one to DIR/window.png:
#   tools/demo.sh --window [--docking | page.html]
#   tools/demo.sh --window --frames 120 --out DIR [--docking | page.html]
# (--reference PNG: the window takes the picture's size, and the run fails
# when the frame before the script's first input differs from it.)
# (--docking: the View-built docking workspace; floating panels move and
# resize with the mouse, tabs drag between panes, to the edges and out into
# floating panels. Headless, the script moves and resizes the palette and
# drags a tab to the window's right edge.)
# With --window --lists the list page comes instead: a million-row list and a
# folder tree; headless, it is scrolled to row 500,000 and a row selected:
#   tools/demo.sh --window --lists [--frames 30 --out DIR]
# With --view it builds the settings page with the view builder in the
# Tavrin personality, as it comes and with an accent and density preset,
# renders both headless with the File menu open to DIR/view-tavrin.png and
# DIR/view-tavrin-preset.png, and prints the remote-patch JSON of one pass:
#   tools/demo.sh --view [--out DIR] [--size WxH]
# With --python, examples/python/hello.py runs in the framework's window
# when there is a display, else headless for 120 frames (further arguments
# go to hello.py):
#   tools/demo.sh --python [--frames N]
# Page and --out paths are taken from the folder it is run in; without --out
# the pictures go to the clone's build/demo.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
for arg in "$@"; do
  if [[ $arg == --help || $arg == -h ]]; then
    # The usage is this file's head comment.
    sed -n '2,/^set -euo/{/^#/s/^# \{0,1\}//p}' "${BASH_SOURCE[0]}"
    exit 0
  fi
done
"$ROOT/tools/setup.sh"
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja >/dev/null
# Every mode builds what the README runs from build/ (the demo programs, the
# embedding host and the Python module), so one run of any mode serves them
# all; tests and benchmarks are left to tools/test.sh.
ninja -C "$ROOT/build" ${ORVANEUI_JOBS:+-j"$ORVANEUI_JOBS"} orvaneui_demo orvaneui_view_demo orvaneui_window_demo \
  orvaneui_embed_host _orvaneui
# A later --out of the caller's replaces this one.
out=(--out "$ROOT/build/demo")
if [[ ${1:-} == --python ]]; then
  export PYTHONPATH="$ROOT/build/python${PYTHONPATH:+:$PYTHONPATH}"
  if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    exec /usr/bin/python3 "$ROOT/examples/python/hello.py" "${@:2}"
  fi
  args=("${@:2}")
  ((${#args[@]})) || args=(--frames 120)
  SDL_VIDEODRIVER=offscreen exec /usr/bin/python3 "$ROOT/examples/python/hello.py" "${args[@]}"
fi
if [[ ${1:-} == --window ]]; then
  exec "$ROOT/build/examples/orvaneui_window_demo" "${out[@]}" "${@:2}"
fi
if [[ ${1:-} == --view ]]; then
  SDL_VIDEODRIVER=offscreen exec "$ROOT/build/examples/orvaneui_view_demo" "${out[@]}" "${@:2}"
fi
SDL_VIDEODRIVER=offscreen exec "$ROOT/build/examples/orvaneui_demo" "${out[@]}" "$@"
