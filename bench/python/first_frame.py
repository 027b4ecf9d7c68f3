#!/usr/bin/env python3
"""Time to the first frame of a Python App, headless, against its goal.

Five fresh interpreters each time the span from just before `import
_orvaneui` to the first on_frame call that sees frame 1 rendered, with its
parts: the import, App() with set_view (one button), run() up to the first
on_frame call (the window layer's start: SDL, the window, EGL on llvmpipe
and the renderer's GL objects), and the first frame itself. The medians are
reported, with the processor time of all the process's threads beside the
total (on a busy machine the wall time grows, the processor time far less),
and, for scale, what SDL alone takes in a fresh interpreter to open an
offscreen window with an OpenGL 3.3 core context and present one cleared
frame (no orvaneui: the platform's floor).

    PYTHONPATH=build/python python3 bench/python/first_frame.py

Goal: <= 150 ms to the first frame.
"""

import argparse
import ctypes
import json
import os
import statistics
import subprocess
import sys
import time

GOAL_MS = 150.0
RUNS = 5
PARTS = ["import", "App() + set_view", "window start", "first frame", "total", "total, processor time"]


def one_run():
    """In this fresh interpreter: the parts in ms, as one JSON line."""
    t0, cpu0 = time.perf_counter(), time.process_time()
    import _orvaneui as o

    t_import = time.perf_counter()
    app = o.App(title="first frame")
    app.set_view(lambda v: (v.heading(1, "Hello"), v.button("Go", key="go")))
    t_app = time.perf_counter()
    marks = []

    cpu = []

    def tick(dt):
        marks.append(time.perf_counter())
        cpu.append(time.process_time())
        if app.frame_telemetry()["frame"] >= 1:
            app.quit()
        elif len(marks) > 100:
            app.quit(1)

    app.on_frame(tick)
    t_run = time.perf_counter()
    if app.run() != 0:
        raise SystemExit("no frame was rendered")
    ms = lambda a, b: (b - a) * 1e3
    print(json.dumps({"import": ms(t0, t_import), "App() + set_view": ms(t_import, t_app),
                      "window start": ms(t_run, marks[0]), "first frame": ms(marks[0], marks[-1]),
                      "total": ms(t0, marks[-1]), "total, processor time": ms(cpu0, cpu[-1])}))


def bare_sdl_run():
    """In this fresh interpreter: SDL's offscreen window, a GL context and one
    cleared frame presented, in ms, as one JSON line."""
    t0 = time.perf_counter()
    sdl = ctypes.CDLL("libSDL2-2.0.so.0")
    sdl.SDL_CreateWindow.restype = ctypes.c_void_p
    sdl.SDL_CreateWindow.argtypes = [ctypes.c_char_p] + [ctypes.c_int] * 4 + [ctypes.c_uint32]
    sdl.SDL_GL_CreateContext.restype = ctypes.c_void_p
    sdl.SDL_GL_CreateContext.argtypes = [ctypes.c_void_p]
    sdl.SDL_GL_SwapWindow.argtypes = [ctypes.c_void_p]
    if sdl.SDL_Init(0x20) != 0:  # SDL_INIT_VIDEO
        raise SystemExit("SDL_Init failed")
    for attribute, value in ((17, 3), (18, 3), (21, 1)):  # GL 3.3, core profile
        sdl.SDL_GL_SetAttribute(attribute, value)
    window = sdl.SDL_CreateWindow(b"bare", 0, 0, 1024, 768, 0x2 | 0x2000)  # OPENGL | ALLOW_HIGHDPI
    if not window or not sdl.SDL_GL_CreateContext(window):
        raise SystemExit("no window or GL context")
    gl = ctypes.CDLL("libGL.so.1")
    gl.glClear(0x4000)  # GL_COLOR_BUFFER_BIT
    sdl.SDL_GL_SwapWindow(window)
    print(json.dumps({"bare": (time.perf_counter() - t0) * 1e3}))


def median_of_runs(flag, env):
    runs = []
    for _ in range(RUNS):
        out = subprocess.run([sys.executable, __file__, flag], check=True, capture_output=True, text=True,
                             env=env).stdout
        runs.append(json.loads(out.strip().splitlines()[-1]))
    return runs


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--one", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--bare", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.one:
        one_run()
        return 0
    if args.bare:
        bare_sdl_run()
        return 0
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    runs = median_of_runs("--one", env)
    bare = statistics.median(r["bare"] for r in median_of_runs("--bare", env))
    print("%-40s %10s %s" % ("first frame, median of %d processes" % RUNS, "ms", "goal"))
    for part in PARTS:
        value = statistics.median(r[part] for r in runs)
        verdict = ""
        if part == "total":
            verdict = "<= %d %s" % (GOAL_MS, "met" if value <= GOAL_MS else "MISSED")
        print("%-40s %10.1f %s" % (part, value, verdict))
    print("%-40s %10.1f" % ("for scale: SDL window + GL context alone", bare))
    total = statistics.median(r["total"] for r in runs)
    return 0 if total <= GOAL_MS else 1


if __name__ == "__main__":
    sys.exit(main())
