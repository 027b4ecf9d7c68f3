#!/usr/bin/env python3
"""What an idle Python App costs: processor time and wake-ups, per driver.

A hello App (a heading and a button, no frame callback) runs in a child
interpreter; once its first frames have settled (its telemetry sink shows
no new frame for a second), this process reads the child's processor time (all threads, from
/proc/PID/stat) and its voluntary context switches (the sum over
/proc/PID/task/*/status) for 10 s, then ends it. The child's telemetry
sink shows that nothing was rendered meanwhile. Drivers: SDL's offscreen
one, and X11 when a display is set (as under xvfb-run).

    PYTHONPATH=build/python python3 bench/python/idle_window.py

Goal: <= 1 % of a core and <= 70 wake-ups a second on each driver.
"""

import argparse
import glob
import json
import os
import subprocess
import sys
import tempfile
import time

GOAL_CPU_PCT = 1.0
GOAL_WAKEUPS = 70.0
SETTLE_S = 1.0
START_LIMIT_S = 30.0
MEASURE_S = 10.0

CHILD = """
import _orvaneui as o
app = o.App(title="idle", width=1280, height=800)
app.set_view(lambda v: (v.heading(1, "Hello"), v.button("Go", key="go")))
app.run()
"""


def usage(pid):
    """Processor seconds (all threads) and voluntary switches of `pid`."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    cpu = (int(fields[11]) + int(fields[12])) / ticks  # utime, stime
    switches = 0
    for status in glob.glob("/proc/%d/task/*/status" % pid):
        try:
            with open(status) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        switches += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return cpu, switches


def rendered_frames(path):
    """The highest frame number of the telemetry file's frame records."""
    frame = 0
    with open(path) as f:
        for line in f:
            record = json.loads(line)
            if "frame" in record:
                frame = max(frame, record["frame"])
    return frame


def measure(driver):
    env = dict(os.environ)
    if driver == "offscreen":
        env["SDL_VIDEODRIVER"] = "offscreen"
    else:
        env.pop("SDL_VIDEODRIVER", None)
    with tempfile.TemporaryDirectory() as tmp:
        telemetry = os.path.join(tmp, "telemetry.jsonl")
        env["ORVANEUI_TELEMETRY"] = telemetry
        child = subprocess.Popen([sys.executable, "-c", CHILD], env=env)
        try:
            frames_from, started = -1, time.monotonic()
            while True:
                time.sleep(SETTLE_S)
                if child.poll() is not None:
                    raise SystemExit("the App ended early (no window on %s?)" % driver)
                if time.monotonic() - started > START_LIMIT_S:
                    raise SystemExit("the App did not settle on %s" % driver)
                frames = rendered_frames(telemetry) if os.path.exists(telemetry) else 0
                if frames > 0 and frames == frames_from:
                    break
                frames_from = frames
            cpu0, sw0 = usage(child.pid)
            t0 = time.monotonic()
            time.sleep(MEASURE_S)
            cpu1, sw1 = usage(child.pid)
            seconds = time.monotonic() - t0
            rendered = rendered_frames(telemetry) - frames_from
        finally:
            child.kill()
            child.wait()
    return (cpu1 - cpu0) / seconds * 100.0, (sw1 - sw0) / seconds, rendered


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.parse_args()
    drivers = ["offscreen"] + (["x11"] if os.environ.get("DISPLAY") else [])
    met = True
    print("%-12s %10s %14s %9s  goal" % ("idle App", "cpu %", "wake-ups / s", "rendered"))
    for driver in drivers:
        cpu, wakeups, rendered = measure(driver)
        ok = cpu <= GOAL_CPU_PCT and wakeups <= GOAL_WAKEUPS and rendered == 0
        met = met and ok
        print("%-12s %10.2f %14.1f %9d  <= %.0f %%, <= %.0f / s: %s" %
              (driver, cpu, wakeups, rendered, GOAL_CPU_PCT, GOAL_WAKEUPS, "met" if ok else "MISSED"))
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
