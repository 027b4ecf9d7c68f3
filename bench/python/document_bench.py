#!/usr/bin/env python3
"""Document driven from Python against the same work called natively.

Loads the generated page of 10,000 elements (bench/generated_page.hpp,
written to a file once by the native program) with set_html and lays it out
at 1280 x 800, and makes 10,000 set_attribute_by_id calls on the laid-out
page; the python_document_bench program does the same from C++.

    PYTHONPATH=build/python python3 bench/python/document_bench.py \\
        --native-bench build/bindings/python/python_document_bench

Goals: the Python load within 2 % of the native one; at most 1 us of binding
overhead per mutation call over the native call. Figures are CPU times, the
best of many runs; the same calls on ids the page lacks show what the binding
costs with almost no native work.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

import _orvaneui as o

LOAD_GOAL = 0.02       # relative
MUTATION_GOAL_NS = 1000.0
MUTATIONS = 10000
IDS = ["e%d" % i for i in range(600)]  # the page's ids
# The native loop's arguments: id i % 600, the value alternating per sweep.
CALLS = [(IDS[i % 600], "data-k", "a" if (i // 600) % 2 else "b") for i in range(MUTATIONS)]


def native_figures(program, repetitions):
    """The best CPU time of each benchmark over single-iteration runs, in ms."""
    out = subprocess.run([program, "--benchmark_format=json", "--benchmark_min_time=0",
                          "--benchmark_repetitions=%d" % repetitions],
                         check=True, capture_output=True, text=True).stdout
    best = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            name = b["run_name"]
            best[name] = min(best.get(name, float("inf")), b["cpu_time"])
    return best


def load_ms(page, runs):
    """The best of `runs` reloads with layout, each into a new document after
    one untimed load, as each native run does."""
    times = []
    for _ in range(runs):
        d = o.Document()
        d.set_html(page)
        d.layout(1280, 800)
        start = time.process_time()
        d.set_html(page)
        d.layout(1280, 800)
        times.append(time.process_time() - start)
    return min(times) * 1e3


def mutations_ms(page, runs):
    """The best of `runs` batches of the calls, each on a new laid-out page."""
    times = []
    for _ in range(runs):
        d = o.Document()
        d.set_html(page)
        d.layout(1280, 800)
        call = d.set_attribute_by_id
        start = time.process_time()
        for element, name, value in CALLS:
            call(element, name, value)
        times.append(time.process_time() - start)
    return min(times) * 1e3


def missing_id_ms(runs):
    """The calls on a page without those ids: the binding and a failed lookup."""
    d = o.Document()
    d.set_html("<p></p>")
    call = d.set_attribute_by_id
    times = []
    for _ in range(runs):
        start = time.process_time()
        for element, name, value in CALLS:
            call(element, name, value)
        times.append(time.process_time() - start)
    return min(times) * 1e3


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--native-bench", required=True, help="path of the python_document_bench program")
    parser.add_argument("--runs", type=int, default=20, help="timed Python runs per figure and round")
    parser.add_argument("--rounds", type=int, default=5, help="rounds of native and Python runs")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "generated_page.html")
        subprocess.run([args.native_bench, "--write-page=" + path], check=True)
        with open(path, encoding="utf-8") as f:
            page = f.read()

    # CPU time, best of many runs, native and Python in turn: on a loaded
    # machine the best run is the one least disturbed.
    native_load = native_mutations = python_load = python_mutations = float("inf")
    for _ in range(args.rounds):
        native = native_figures(args.native_bench, args.runs)
        native_load = min(native_load, native["BM_LoadAndLayout"])
        native_mutations = min(native_mutations, native["BM_SetAttributeById"])
        python_load = min(python_load, load_ms(page, args.runs))
        python_mutations = min(python_mutations, mutations_ms(page, args.runs))

    load_over = python_load / native_load - 1
    per_call_ns = (python_mutations - native_mutations) / MUTATIONS * 1e6
    rows = [
        ("set_html + layout(1280, 800), 10,000 elements: native", "%.2f ms" % native_load, ""),
        ("  from Python", "%.2f ms" % python_load, ""),
        ("  Python over native", "%+.2f %%" % (load_over * 100),
         "<= %.0f %% %s" % (LOAD_GOAL * 100, "met" if load_over <= LOAD_GOAL else "MISSED")),
        ("10,000 set_attribute_by_id: native", "%.3f ms" % native_mutations, ""),
        ("  from Python", "%.3f ms" % python_mutations, ""),
        ("  binding overhead per call", "%.0f ns" % per_call_ns,
         "<= %.0f ns %s" % (MUTATION_GOAL_NS, "met" if per_call_ns <= MUTATION_GOAL_NS else "MISSED")),
        ("  from Python, on ids the page lacks (per call)", "%.0f ns" % (missing_id_ms(args.runs) / MUTATIONS * 1e6),
         ""),
    ]
    for name, figure, verdict in rows:
        print("%-56s %12s %s" % (name, figure, verdict))
    return 1 if load_over > LOAD_GOAL or per_call_ns > MUTATION_GOAL_NS else 0


if __name__ == "__main__":
    sys.exit(main())
