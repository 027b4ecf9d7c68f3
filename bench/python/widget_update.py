#!/usr/bin/env python3
"""Widget updates and virtual lists from Python, against their goals.

WidgetRef.text() writes outside a build pass, 10,000 at a time, each
changing the text, on a View that records into a RemotePatchQueue; the same
writes from C++ (the widget_update_bench program, given with --native-bench)
give the native cost, and the difference is the Python overhead. Then one
steady build pass of a virtual list fed by a Python provider (row count, row
text, selection) of 1,000,000 rows against one of 1,000 rows.

    PYTHONPATH=build/python python3 bench/python/widget_update.py \\
        --native-bench build/bench/widget_update_bench

Goals: <= 1 us of Python overhead per write; the 1,000,000-row pass within
2x of the 1,000-row pass.
"""

import argparse
import sys
import time

import _orvaneui as o
from native_medians import native_medians

WRITES = 10000
WRITE_OVERHEAD_GOAL_NS = 1000.0
PASS_RATIO_GOAL = 2.0


def best_of(run, repeat):
    """The fastest of `repeat` runs of run(), each timing itself, in seconds."""
    return min(run() for _ in range(repeat))


def write_ns():
    """Nanoseconds per WidgetRef.text() write outside a pass."""
    view = o.View()
    queue = o.RemotePatchQueue()
    view.begin(queue)
    ref = view.paragraph("p", key="p")
    view.end()
    texts = ["a", "b"] * (WRITES // 2)

    def run():
        start = time.perf_counter()
        for text in texts:
            ref.text(text)
        elapsed = time.perf_counter() - start
        queue.clear()
        return elapsed

    return best_of(run, 50) / WRITES * 1e9


def native_write_ns(program):
    return native_medians(program)["BM_WidgetRefTextWrites"] / WRITES


def pass_ms(rows):
    """Milliseconds of one build pass of a list of `rows` rows, after the
    first pass made its nodes."""
    view = o.View()
    selection = o.IndexSelection()
    selection.apply(3, o.SelectMod.Replace)
    provider = (o.VirtualListProvider()
                .on_item_count(lambda: rows)
                .on_item_text(lambda i: "row %d" % i)
                .on_is_selected(selection.contains))

    def run():
        start = time.perf_counter()
        view.begin()
        view.virtual_list("list", provider)
        view.end()
        return time.perf_counter() - start

    run()
    return best_of(run, 200) * 1e3


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--native-bench", help="path of the widget_update_bench program")
    args = parser.parse_args()
    missed = 0
    print("WidgetRef.text() writes outside a pass, recorded into a RemotePatchQueue:")
    python_ns = write_ns()
    print("  %-40s %10.1f ns" % ("from Python", python_ns))
    if args.native_bench:
        native_ns = native_write_ns(args.native_bench)
        overhead = python_ns - native_ns
        verdict = "met" if overhead <= WRITE_OVERHEAD_GOAL_NS else "MISSED"
        missed += overhead > WRITE_OVERHEAD_GOAL_NS
        print("  %-40s %10.1f ns" % ("from C++", native_ns))
        print("  %-40s %10.1f ns  goal <= %d ns %s" % ("Python overhead", overhead, WRITE_OVERHEAD_GOAL_NS, verdict))
    small, large = pass_ms(1000), pass_ms(1000000)
    ratio = large / small
    verdict = "met" if ratio <= PASS_RATIO_GOAL else "MISSED"
    missed += ratio > PASS_RATIO_GOAL
    print("Virtual list pass, Python provider (count, text, selection):")
    print("  %-40s %10.3f ms" % ("1,000 rows", small))
    print("  %-40s %10.3f ms" % ("1,000,000 rows", large))
    print("  %-40s %10.2f x   goal <= %.0fx %s" % ("ratio", ratio, PASS_RATIO_GOAL, verdict))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
