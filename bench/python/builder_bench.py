#!/usr/bin/env python3
"""A Python builder against the same builder in C++, with their goals.

The builder declares 1,000 keyed rows, each a label (paragraph), a button
and a slider, into a View that records into a RemotePatchQueue; after the
first pass it is run 100 times unchanged (each pass must record nothing).
Both sides count processor time, the fastest pass (Python) against the
fastest short repetition (C++).
The same builder in C++ is the BM_KeyedRowsUnchangedPass case of view_bench
(given with --view-bench); the difference per widget call is the Python
overhead.

    PYTHONPATH=build/python python3 bench/python/builder_bench.py \\
        --view-bench build/bench/view_bench

Goals: <= 0.5 us of Python overhead per widget call; the unchanged Python
rebuild within 3x of the C++ one.
"""

import argparse
import json
import subprocess
import sys
import time

import _orvaneui as o

ROWS = 1000
CALLS_PER_PASS = 3 * ROWS
PASSES = 100
OVERHEAD_GOAL_NS = 500.0
RATIO_GOAL = 3.0

LABELS = ["Row %d" % i for i in range(ROWS)]
LABEL_KEYS = ["label-%d" % i for i in range(ROWS)]
BUTTON_KEYS = ["button-%d" % i for i in range(ROWS)]
SLIDER_KEYS = ["slider-%d" % i for i in range(ROWS)]


def builder(v):
    for label, label_key, button_key, slider_key in zip(LABELS, LABEL_KEYS, BUTTON_KEYS, SLIDER_KEYS):
        v.paragraph(label, key=label_key)
        v.button("Run", key=button_key)
        v.slider("Level", 0.5, 0.0, 1.0, key=slider_key)


def python_pass_us():
    """The fastest of PASSES unchanged passes, in microseconds of processor
    time (on a shared machine the wall clock mostly counts waiting)."""
    view, queue = o.View(), o.RemotePatchQueue()
    view.begin(queue)
    builder(view)
    view.end()
    queue.clear()
    times = []
    for _ in range(PASSES):
        start = time.process_time()
        view.begin(queue)
        builder(view)
        view.end()
        times.append(time.process_time() - start)
    if not queue.empty():
        raise SystemExit("an unchanged pass recorded patches")
    return min(times) * 1e6


def native_pass_us(program):
    """The fastest of 30 short repetitions, in microseconds of processor time
    per pass."""
    out = subprocess.run([program, "--benchmark_filter=^BM_KeyedRowsUnchangedPass$", "--benchmark_format=json",
                          "--benchmark_repetitions=30", "--benchmark_min_time=0.01"],
                         check=True, capture_output=True, text=True).stdout
    runs = [b["cpu_time"] for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    return min(runs)  # the case reports microseconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--view-bench", help="path of the view_bench program")
    args = parser.parse_args()
    python_us = python_pass_us()
    print("Unchanged rebuild of %d keyed rows (label, button, slider) into a RemotePatchQueue:" % ROWS)
    print("  %-40s %10.1f us" % ("Python builder", python_us))
    if not args.view_bench:
        return 0
    native_us = native_pass_us(args.view_bench)
    overhead_ns = (python_us - native_us) * 1e3 / CALLS_PER_PASS
    ratio = python_us / native_us
    missed = 0
    print("  %-40s %10.1f us" % ("C++ builder", native_us))
    verdict = "met" if overhead_ns <= OVERHEAD_GOAL_NS else "MISSED"
    missed += overhead_ns > OVERHEAD_GOAL_NS
    print("  %-40s %10.1f ns  goal <= %d ns %s" % ("Python overhead per widget call", overhead_ns,
                                                   OVERHEAD_GOAL_NS, verdict))
    verdict = "met" if ratio <= RATIO_GOAL else "MISSED"
    missed += ratio > RATIO_GOAL
    print("  %-40s %10.2f x   goal <= %.0fx %s" % ("Python / C++", ratio, RATIO_GOAL, verdict))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
