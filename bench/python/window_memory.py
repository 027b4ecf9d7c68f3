#!/usr/bin/env python3
"""Resident memory of a hello Python App against a bare SDL window.

In fresh interpreters on SDL's offscreen driver (Mesa's software GL), the
median of three runs each: a hello App (a paragraph and a button, the
default 1024x768 window) ten frames after its first rendered one, and, in
the same run, a bare SDL window of that size with an OpenGL 3.3 core
context and ten cleared frames swapped (no orvaneui). VmRSS, RssAnon and
RssFile from /proc/self/status. The C++ twin is bench/window_memory_bench.

    PYTHONPATH=build/python python3 bench/python/window_memory.py

Goal: the hello App <= 1.25x the bare window.
"""

import argparse
import ctypes
import json
import os
import statistics
import subprocess
import sys

GOAL_RATIO = 1.25
RUNS = 3


def resident():
    values = {}
    with open("/proc/self/status") as f:
        for line in f:
            key = line.split(":")[0]
            if key in ("VmRSS", "RssAnon", "RssFile"):
                values[key] = int(line.split()[1]) / 1024.0
    return values


def hello_run():
    import _orvaneui as o

    app = o.App(title="Hello")
    app.set_view(lambda v: (v.paragraph("Hello, OrvaneUI"), v.button("Go", key="go")))
    after = [-1]
    seen = {}

    def tick(dt):
        if after[0] < 0 and app.frame_telemetry()["frame"] >= 1:
            after[0] = 0
        if after[0] >= 0:
            after[0] += 1
            if after[0] == 10:
                seen.update(resident())
                app.quit()

    app.on_frame(tick)
    if app.run() != 0 or not seen:
        raise SystemExit("no frame was rendered")
    print(json.dumps(seen))


def bare_run():
    sdl = ctypes.CDLL("libSDL2-2.0.so.0")
    sdl.SDL_CreateWindow.restype = ctypes.c_void_p
    sdl.SDL_CreateWindow.argtypes = [ctypes.c_char_p] + [ctypes.c_int] * 4 + [ctypes.c_uint32]
    sdl.SDL_GL_CreateContext.restype = ctypes.c_void_p
    sdl.SDL_GL_CreateContext.argtypes = [ctypes.c_void_p]
    sdl.SDL_GL_SwapWindow.argtypes = [ctypes.c_void_p]
    if sdl.SDL_Init(0x20) != 0:  # SDL_INIT_VIDEO
        raise SystemExit("SDL_Init failed")
    # GL 3.3 core, double-buffered, depth 24 and stencil 8, as the App asks
    for attribute, value in ((17, 3), (18, 3), (21, 1), (5, 1), (6, 24), (7, 8)):
        sdl.SDL_GL_SetAttribute(attribute, value)
    window = sdl.SDL_CreateWindow(b"bare", 0, 0, 1024, 768, 0x2 | 0x20)  # OPENGL | RESIZABLE
    if not window or not sdl.SDL_GL_CreateContext(window):
        raise SystemExit("no window or GL context")
    gl = ctypes.CDLL("libGL.so.1")
    for _ in range(10):
        gl.glClear(0x4000 | 0x100 | 0x400)  # colour, depth, stencil
        sdl.SDL_GL_SwapWindow(window)
    gl.glFinish()
    print(json.dumps(resident()))


def median_run(flag):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    runs = []
    for _ in range(RUNS):
        out = subprocess.run([sys.executable, __file__, flag], check=True, capture_output=True, text=True,
                             env=env).stdout
        runs.append(json.loads(out.strip().splitlines()[-1]))
    return {key: statistics.median(r[key] for r in runs) for key in runs[0]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--hello", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--bare", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.hello:
        hello_run()
        return 0
    if args.bare:
        bare_run()
        return 0
    bare, hello = median_run("--bare"), median_run("--hello")
    print("%-34s %9s %9s %9s" % ("resident MB, median of %d" % RUNS, "VmRSS", "RssAnon", "RssFile"))
    for name, r in (("bare SDL window + GL 3.3", bare), ("hello App", hello)):
        print("%-34s %9.1f %9.1f %9.1f" % (name, r["VmRSS"], r["RssAnon"], r["RssFile"]))
    ratio = hello["VmRSS"] / bare["VmRSS"]
    met = ratio <= GOAL_RATIO
    print("%-34s %9.2f  <= %.2f %s" % ("hello App / bare window", ratio, GOAL_RATIO, "met" if met else "MISSED"))
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
