"""App end to end: the examples as programs, a click that comes through
SDL's event queue into a Python callback, and scripts that end without
cleaning up. Each program runs headless (the offscreen video driver) with
a frame budget."""

import os
import signal
import subprocess
import sys
import textwrap

import _orvaneui as o
from app_support import GUARD_CODE, guard, push_sdl_click, widget_center

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
EXAMPLES = os.path.join(ROOT, "examples", "python")


def python(args, timeout=120):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    return subprocess.run([sys.executable, *args], capture_output=True, text=True, timeout=timeout, env=env)


def test_hello_runs_its_frames_and_exits_0():
    done = python([os.path.join(EXAMPLES, "hello.py"), "--frames", "120"])
    assert (done.returncode, done.stderr) == (0, "")
    with open(os.path.join(EXAMPLES, "hello.py"), encoding="utf-8") as f:
        assert len(f.read().splitlines()) <= 10


def test_widgets_runs_its_frames_and_prints_the_telemetry():
    done = python([os.path.join(EXAMPLES, "widgets.py"), "--frames", "60"])
    assert (done.returncode, done.stderr) == (0, "")
    assert done.stdout.startswith("last frame: {'v': 1, 'frame': ")


def test_a_click_through_sdl_runs_the_python_callback_and_changes_the_label():
    app = o.App(no_bundle_tavrin=True)
    count = [0]
    views = []

    def bump():
        count[0] += 1
        app.invalidate()

    def builder(v):
        views.append(v)
        v.button(f"Clicked {count[0]}", key="count").on_click(bump)

    app.set_view(builder)
    app.document().layout(1024, 768)
    x, y = widget_center(app.document(), "count", 1024, 768)
    calls = [0]
    after = [0]

    def tick(dt):
        calls[0] += 1
        if calls[0] == 3:
            push_sdl_click(x, y)
        if count[0] == 1:
            after[0] += 1
            if after[0] == 3:
                app.quit(3)

    app.on_frame(tick)
    guard(app, 200)
    assert app.run() == 3
    assert count[0] == 1
    # The click's frame rebuilds; the label is read after that rebuild.
    assert views[-1].find_widget("count").text_value() == "Clicked 1"


def test_a_second_run_starts_with_no_quit_asked():
    app = o.App(no_bundle_tavrin=True)
    frames = [0]
    plan = [(1, 4)]  # (the frame that quits, its code)

    def tick(dt):
        frames[0] += 1
        if frames[0] == plan[-1][0]:
            app.quit(plan[-1][1])

    app.on_frame(tick)
    guard(app, 200)
    assert (app.run(), frames[0]) == (4, 1)
    frames[0] = 0
    plan.append((3, 6))
    assert (app.run(), frames[0]) == (6, 3)


def test_a_script_ending_with_a_live_app_in_a_global_exits_cleanly():
    script = textwrap.dedent("""
        import _orvaneui as o
        app = o.App(no_bundle_tavrin=True)
        kept = []
        app.set_view(lambda v: kept.append(v) or v.button("b", key="b").on_click(lambda: None))
        app.on_frame(lambda dt: app.quit() if len(kept) else None)
        app.on_event(lambda event, chain: False)
        app.on_event_capture(lambda event, chain: False)
        doc = app.document()
        assert app.run() == 0
        cycle = [app]
        cycle.append(cycle)  # only the collector at shutdown frees it
    """)
    done = python(["-c", script])
    assert (done.returncode, done.stderr) == (0, "")


def test_guard_ends_a_run_nothing_else_ends():
    app = o.App(no_bundle_tavrin=True)
    guard(app, 2)
    assert app.run() == GUARD_CODE


def test_ctrl_c_during_run_reaches_the_next_callback_and_the_loop_goes_on():
    script = textwrap.dedent("""
        import sys, _orvaneui as o
        reports = []
        sys.unraisablehook = lambda u: reports.append((u.exc_type.__name__, u.object))
        app = o.App(no_bundle_tavrin=True)
        frames = [0, 0]  # all frames, frames after the report

        def tick(dt):
            frames[0] += 1
            if frames[0] == 3:
                print("running", flush=True)
            if reports:
                frames[1] += 1
                if frames[1] == 5:
                    app.quit(7)
            if frames[0] == 3000:
                app.quit(99)

        app.on_frame(tick)
        code = app.run()
        print(code, reports, frames[1], flush=True)
    """)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True, env=env)
    try:
        assert child.stdout.readline() == "running\n"
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=120)
    finally:
        child.kill()
    assert (child.returncode, out, err) == (0, "7 [('KeyboardInterrupt', 'App.on_frame')] 5\n", "")
