#!/usr/bin/env python3
"""A click round trip through App.dispatch into a Python on_click, against
the same click into a C++ std::function (the native twin given with
--native-bench), and the goal on the difference.

    PYTHONPATH=build/python python3 bench/python/app_click.py \
        --native-bench build/bindings/python/python_app_click_bench

Goal: the Python callback adds <= 2 us to the native round trip. Both
sides count processor time (the native benchmark's cpu_time, Python's
process_time), so that other work on the machine does not skew the
difference.
"""

import argparse
import os
import statistics
import sys
import time
import timeit

import _orvaneui as o
from native_medians import native_medians

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bindings", "python",
                                "tests"))
from app_support import pointer, widget_center  # noqa: E402

GOAL_NS = 2000.0


def python_click_ns(repeat=7):
    """Median of `repeat` runs (as on the native side), ns per press-and-release
    with a Python on_click."""
    app = o.App(no_bundle_tavrin=True)
    clicks = [0]

    def on_click():
        clicks[0] += 1

    app.set_view(lambda v: v.button("Go", key="go").on_click(on_click))
    app.document().layout(800, 600)
    x, y = widget_center(app.document(), "go")
    down, up = pointer(o.EventType.MouseDown, x, y), pointer(o.EventType.MouseUp, x, y)
    dispatch = app.dispatch
    timer = timeit.Timer("dispatch(down); dispatch(up)", timer=time.process_time,
                         globals={"dispatch": dispatch, "down": down, "up": up})
    number, _ = timer.autorange()
    before = clicks[0]
    median = statistics.median(timer.repeat(repeat, number)) / number * 1e9
    if clicks[0] - before != repeat * number:
        raise SystemExit("the clicks did not all reach on_click")
    return median


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--native-bench", required=True, help="path of the python_app_click_bench program")
    args = parser.parse_args()
    native = native_medians(args.native_bench, "cpu_time")["BM_AppClickNative"]
    python = python_click_ns()
    extra = python - native
    print("%-50s %10s %s" % ("click round trip", "ns", "goal"))
    print("%-50s %10.1f" % ("C++ on_click through App::dispatch", native))
    print("%-50s %10.1f" % ("Python on_click through App.dispatch", python))
    print("%-50s %10.1f <= %d %s" % ("  Python over C++", extra, GOAL_NS, "met" if extra <= GOAL_NS else "MISSED"))
    return 0 if extra <= GOAL_NS else 1


if __name__ == "__main__":
    sys.exit(main())
