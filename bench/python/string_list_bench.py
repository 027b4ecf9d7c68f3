#!/usr/bin/env python3
"""A Python string list of 1,000,000 names against the same list through a
provider, with its goal.

Each side builds the list once into a View that records into a
RemotePatchQueue, then runs unchanged passes (each must record nothing):
View.virtual_string_list with the Python list of names, and View.virtual_list
with a VirtualListProvider whose row count and row text read that list.
Both count processor time, the fastest of the passes.

    PYTHONPATH=build/python python3 bench/python/string_list_bench.py

Goal: the string list's unchanged pass within 2x of the provider's.
"""

import sys
import time

import _orvaneui as o

NAMES = 1_000_000
PASSES = 100
RATIO_GOAL = 2.0

names = ["file-%d.txt" % i for i in range(NAMES)]


def string_list(view):
    view.virtual_string_list("files", names)


provider = (o.VirtualListProvider().on_item_count(lambda: len(names))
            .on_item_text(lambda i: names[i]))


def provider_list(view):
    view.virtual_list("files", provider)


def pass_us(declare):
    """The fastest of PASSES unchanged passes, in microseconds of processor
    time."""
    view, queue = o.View(), o.RemotePatchQueue()
    view.begin(queue)
    declare(view)
    view.end()
    queue.clear()
    times = []
    for _ in range(PASSES):
        start = time.process_time()
        view.begin(queue)
        declare(view)
        view.end()
        times.append(time.process_time() - start)
    if not queue.empty():
        raise SystemExit("an unchanged pass recorded patches")
    return min(times) * 1e6


def main():
    strings_us = pass_us(string_list)
    provider_us = pass_us(provider_list)
    ratio = strings_us / provider_us
    print("Unchanged pass of a list of %d names into a RemotePatchQueue:" % NAMES)
    print("  %-40s %10.1f us" % ("View.virtual_string_list", strings_us))
    print("  %-40s %10.1f us" % ("View.virtual_list with a provider", provider_us))
    verdict = "met" if ratio <= RATIO_GOAL else "MISSED"
    print("  %-40s %10.2f x   goal <= %.0fx %s" % ("string list / provider", ratio, RATIO_GOAL, verdict))
    return 0 if ratio <= RATIO_GOAL else 1


if __name__ == "__main__":
    sys.exit(main())
