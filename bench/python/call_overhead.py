#!/usr/bin/env python3
"""Call overhead of the Python module, against its goals.

From Python: bound calls (Color() and the two-int constructors), Event
attribute writes, and a plain Python function of two ints for scale. From
C++: a Python event handler called in an embedded loop, bare and through the
decision bridge (the python_bridge_bench program, given with --bridge-bench).

    PYTHONPATH=build/python python3 bench/python/call_overhead.py \
        --bridge-bench build/bindings/python/python_bridge_bench

Goals: a bound call with two int arguments <= 0.5 us; a bridged decision
call <= 1 us over the bare Python call.
"""

import argparse
import sys
import timeit

import _orvaneui as o
from native_medians import native_medians

TWO_INT_GOAL_NS = 500.0
BRIDGE_GOAL_NS = 1000.0


def per_call_ns(statement, setup="pass", repeat=7):
    """Best of `repeat` runs, in nanoseconds per execution."""
    scope = {"o": o}
    timer = timeit.Timer(statement, setup, globals=scope)
    number, _ = timer.autorange()
    return min(timer.repeat(repeat, number)) / number * 1e9


def python_figures():
    event_setup = "e = o.Event(); down = o.EventType.MouseDown; p = o.Point(3, 4)"
    return [
        ("Color()", per_call_ns("o.Color()"), None),
        ("Size(3, 4)", per_call_ns("o.Size(3, 4)"), TWO_INT_GOAL_NS),
        ("Point(1, 2)", per_call_ns("o.Point(1, 2)"), TWO_INT_GOAL_NS),
        ("Color(1, 2, 3, 4)", per_call_ns("o.Color(1, 2, 3, 4)"), None),
        ("Event.key_code = 5", per_call_ns("e.key_code = 5", event_setup), None),
        ("Event.wheel_dy = 0.5", per_call_ns("e.wheel_dy = 0.5", event_setup), None),
        ("Event.type = MouseDown", per_call_ns("e.type = down", event_setup), None),
        ("Event.pos = Point", per_call_ns("e.pos = p", event_setup), None),
        ("Event.text = 'abc'", per_call_ns("e.text = 'abc'", event_setup), None),
        ("python f(3, 4) (scale)", per_call_ns("f(3, 4)", "def f(a, b): return a"), None),
    ]


def bridge_figures(program):
    medians = native_medians(program)
    rows = []
    for chain in (0, 3):
        bare = medians["BM_BarePythonCall/%d" % chain]
        bridged = medians["BM_DecisionBridge/%d" % chain]
        rows.append(("bare handler call, %d-entry hover chain" % chain, bare, None))
        rows.append(("bridged decision, %d-entry hover chain" % chain, bridged, None))
        rows.append(("  bridge over bare call", bridged - bare, BRIDGE_GOAL_NS))
    rows.append(("bridged decision from a thread without the lock", medians["BM_DecisionBridgeUnlocked"], None))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bridge-bench", help="path of the python_bridge_bench program")
    args = parser.parse_args()
    rows = python_figures()
    if args.bridge_bench:
        rows += bridge_figures(args.bridge_bench)
    missed = 0
    print("%-50s %10s %10s" % ("call", "ns/call", "goal"))
    for name, ns, goal in rows:
        verdict = ""
        if goal is not None:
            verdict = "<= %d %s" % (goal, "met" if ns <= goal else "MISSED")
            missed += ns > goal
        print("%-50s %10.1f %s" % (name, ns, verdict))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
