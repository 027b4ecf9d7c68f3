#!/usr/bin/env python3
"""Checks that a sanitizer or fuzz build instruments everything it compiles (run by ctest).

Reads the build's compile_commands.json and fails when a compiled file lacks
one of the -fsanitize= checks the build asks for, or when a required source
(the third-party code compiled from source that parses page bytes) is not in
the database at all: a parser compiled without them is where a read outside
a font or a document goes unseen.

Usage: check_instrumentation.py <compile_commands.json> --sanitize a,b,... [--require FILE]...
Prints one line per fault and exits 1 when there is any.
"""

import argparse
import json
import os
import shlex
import sys


def arguments(entry):
    if "arguments" in entry:
        return entry["arguments"]
    return shlex.split(entry["command"])


def sanitizers(args):
    """The checks the -fsanitize= / -fno-sanitize= flags leave on, in order."""
    on = set()
    for arg in args:
        for prefix, add in (("-fsanitize=", True), ("-fno-sanitize=", False)):
            if arg.startswith(prefix):
                names = set(arg[len(prefix):].split(","))
                on = on | names if add else on - names
    return on


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("database")
    parser.add_argument("--sanitize", required=True, help="comma-separated checks every file needs")
    parser.add_argument("--require", action="append", default=[], help="a source that must be compiled")
    options = parser.parse_args()

    with open(options.database, encoding="utf-8") as f:
        entries = json.load(f)
    wanted = set(filter(None, options.sanitize.split(",")))
    faults = []
    seen = set()
    for entry in entries:
        path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        seen.add(path)
        missing = wanted - sanitizers(arguments(entry))
        if missing:
            faults.append(f"{path}: compiled without -fsanitize={','.join(sorted(missing))}")
    for source in options.require:
        if os.path.normpath(source) not in seen:
            faults.append(f"{source}: not compiled by this build (its instrumentation cannot be checked)")
    for fault in faults:
        print(fault)
    if not entries:
        print(f"{options.database}: no compile commands")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
