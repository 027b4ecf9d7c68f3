"""App: options, the frame loop and its telemetry, dispatch into Python
callbacks, view builders, and runs in a real (offscreen) window. Every run
has a frame budget (app_support.guard) so that no test can hang."""

import gc

import pytest

import _orvaneui as o
from app_support import GUARD_CODE, guard, hovered_names, pointer, widget_center

PAGE = "<html><body><p>x</p></body></html>"
STAGES = ["prep", "layout", "dl", "rast", "comp"]
OPS = ["cached", "culled", "changed", "rects", "dirty_pct"]
FLAGS = ["rec", "dl", "rast", "partial", "direct", "reused", "anim"]
MEM = ["live", "blocks", "allocs", "frees"]


def run_frames(app, on_call, frames=20):
    """Runs `app`, calling on_call(index) from on_frame (0-based), and
    returns run()'s exit code; the guard ends a run nothing else ends."""
    calls = [0]

    def tick(dt):
        on_call(calls[0])
        calls[0] += 1

    app.on_frame(tick)
    guard(app, frames)
    return app.run()


# --- options and the state before a run -------------------------------------------


def test_defaults_and_the_zero_telemetry_record():
    app = o.App()
    t = app.frame_telemetry()
    assert list(t) == ["v", "frame", "t_ms", "gap_ms", "cb_ms", "skipped", "fb", "dpi", "stage_us", "ops", "flags",
                       "mem"]
    assert (t["v"], t["frame"], t["fb"], t["dpi"]) == (1, 0, (0, 0), 0.0)
    assert type(t["dpi"]) is float and type(t["t_ms"]) is float
    assert list(t["stage_us"]) == STAGES and list(t["ops"]) == OPS
    assert list(t["flags"]) == FLAGS and list(t["mem"]) == MEM
    assert t["ops"]["dirty_pct"] == 0.0 and type(t["ops"]["dirty_pct"]) is float
    assert not any(t["flags"].values()) and all(type(f) is bool for f in t["flags"].values())
    assert app.frame_telemetry() is not app.frame_telemetry()  # a new dict each time
    sizes = []
    app.on_frame(lambda dt: sizes.append((app.window_size().width, app.window_size().height)))
    guard(app, 3)
    assert app.run() == GUARD_CODE
    assert sizes[-1] == (1024, 768)


def test_signature_defaults_and_docstrings():
    doc = o.App.__init__.__doc__
    assert ("title: str = 'OrvaneUI', width: typing.SupportsInt | typing.SupportsIndex = 1024" in doc
            or "title: str = 'OrvaneUI', width: int = 1024" in doc)
    assert "clear_color: _orvaneui.Color = Color(r=30, g=30, b=46, a=255)" in doc
    assert "asset_folders: collections.abc.Sequence[str] = ['.']" in doc
    assert "\u2014 the fast path" in o.App.set_view.__doc__
    assert o.App.on_frame.__doc__.endswith("(dt seconds) \u2014 the requestAnimationFrame analog.\n")
    assert "load_html(self: _orvaneui.App, arg0: str" in o.App.load_html.__doc__  # positional only
    with pytest.raises(TypeError):
        o.App().load_html(html=PAGE)


@pytest.mark.parametrize("kwargs", [{"width": 1.5}, {"clear_color": "x"}, {"asset_folders": "x"},
                                    {"high_dpi": "yes"}, {"title": None}])
def test_wrong_option_types_list_the_constructor_signature(kwargs):
    with pytest.raises(TypeError) as info:
        o.App(**kwargs)
    assert "__init__(): incompatible constructor arguments" in str(info.value)
    assert "no_bundle_tavrin: bool = False" in str(info.value)


def test_asset_folders_take_any_sequence_of_str_and_empty_searches_the_working_folder(tmp_path, monkeypatch):
    (tmp_path / "tall.css").write_text("#a { height: 300px; }")
    monkeypatch.chdir(tmp_path)
    page = '<html><head><link rel="stylesheet" href="tall.css"></head><body><div id="a" data-orv-name="a"></div></body></html>'
    for folders in ([], ("elsewhere", "."), (f for f in ["."])):
        app = o.App(asset_folders=folders, no_bundle_tavrin=True)
        app.load_html(page)
        d = app.document()
        d.layout(800, 600)
        d.dispatch(pointer(o.EventType.MouseMove, 10, 200))
        assert hovered_names(d) == ["a"], folders
    app = o.App(asset_folders=["elsewhere"], no_bundle_tavrin=True)
    app.load_html(page)
    app.document().layout(800, 600)
    app.document().dispatch(pointer(o.EventType.MouseMove, 10, 200))
    assert hovered_names(app.document()) == []


def test_small_methods_and_their_results():
    app = o.App()
    assert app.load_html_file("x") is False
    assert app.request_custom_repaint("x") is None
    assert app.perf_overlay_enabled() is False
    app.set_perf_overlay_enabled(True)
    assert app.perf_overlay_enabled() is True
    assert (app.window_size().width, app.window_size().height) == (1, 1)  # no window yet
    assert app.dpi_scale() == 0.0
    app.capture_pointer()
    assert app.pointer_captured() is True
    app.release_pointer()
    assert app.pointer_captured() is False
    assert app.rebuild_view() is None  # no builder: nothing
    assert app.invalidate() is None
    with pytest.raises(RuntimeError):
        app.dispatch(None)


def test_launch_remote_is_refused_without_touching_the_app():
    app = o.App()
    with pytest.raises(ValueError) as info:
        app.launch(native=False)
    assert str(info.value) == ("Only native=True is available in this POC; remote browser transport is not "
                               "implemented yet.")
    assert app.frame_telemetry()["frame"] == 0
    guard(app, 2)
    assert app.launch() == GUARD_CODE and app.frame_telemetry()["frame"] >= 1


def test_set_stylesheet_base_url():
    app = o.App(no_bundle_tavrin=True)
    app.load_html('<html><body><div id="a" data-orv-name="a"></div></body></html>')
    app.set_stylesheet("#a { height: 300px; }", base_url=None)
    app.set_stylesheet("#a { height: 300px; }", "file:///tmp/")
    d = app.document()
    d.layout(800, 600)
    d.dispatch(pointer(o.EventType.MouseMove, 10, 200))
    assert hovered_names(d) == ["a"]
    with pytest.raises(RuntimeError) as info:
        app.set_stylesheet("#a { height: 10px; }", base_url=5)
    assert "Unable to cast" in str(info.value)


# --- the frame loop -------------------------------------------------------------------------


def test_frame_accounting_settles_skips_and_quits_with_the_code():
    app = o.App(no_bundle_tavrin=True)
    app.load_html(PAGE)
    record = []

    def on_call(i):
        t = app.frame_telemetry()
        record.append(t)
        if i == 10:
            app.invalidate()
        if i == 20:
            app.quit(2)

    assert run_frames(app, on_call, frames=300) == 2
    frames = [t["frame"] for t in record]
    assert frames[:15] == [0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 5, 6, 6]
    assert frames[15:] == [6] * 6
    assert record[1]["gap_ms"] == 0.0  # the first frame
    assert (record[11]["frame"], record[11]["skipped"]) == (4, 7)
    first = record[1]
    assert first["fb"] == (1024, 768) and first["dpi"] == 1.0
    assert first["flags"]["rec"] is True and first["stage_us"]["layout"] >= 0


def test_on_frame_receives_the_duration_and_a_raising_one_is_reported(unraisable):
    app = o.App(no_bundle_tavrin=True)
    durations = []

    def raising(dt):
        durations.append(dt)
        if len(durations) == 2:
            raise ValueError("tick")

    app.on_frame(raising)
    seen = []
    app.on_frame(seen.append)
    guard(app, 5)
    assert app.run() == GUARD_CODE
    assert len(durations) == 5 and durations == seen  # the loop went on; same value per frame
    assert all(type(dt) is float and dt >= 0.0 for dt in durations)
    assert [(u[0], u[1], u[2]) for u in unraisable] == [(ValueError, "tick", "App.on_frame")]


def test_quit_from_a_callback_returns_its_code_and_a_second_run_opens_again():
    app = o.App(no_bundle_tavrin=True)
    app.on_frame(lambda dt: app.quit(3))
    assert app.run() == 3
    assert app.run() == 3


def test_run_inside_a_running_loop_is_refused_and_changes_nothing():
    app = o.App(no_bundle_tavrin=True)
    other = o.App(no_bundle_tavrin=True)
    errors = []

    def nested(i):
        if i == 1:
            for target in (app.run, other.run, other.launch):
                with pytest.raises(RuntimeError) as info:
                    target()
                errors.append(str(info.value))

    assert run_frames(app, nested, frames=4) == GUARD_CODE
    assert len(errors) == 3 and all("already running" in e for e in errors)
    assert other.frame_telemetry()["frame"] == 0


# --- dispatch into Python callbacks --------------------------------------------------------


@pytest.fixture
def go_app():
    """An App whose view is one button named "go", laid out at 800 x 600,
    with the button's centre and the clicks it counted."""
    app = o.App(no_bundle_tavrin=True)
    clicks = []
    app.set_view(lambda v: v.button("Go", key="go").on_click(lambda: clicks.append(1)))
    app.document().layout(800, 600)
    x, y = widget_center(app.document(), "go")
    return app, clicks, x, y


def click(app, x, y, button=o.MouseButton.Left):
    app.dispatch(pointer(o.EventType.MouseDown, x, y, button))
    return app.dispatch(pointer(o.EventType.MouseUp, x, y, button))


def test_a_left_click_runs_the_callback_once_a_right_one_nothing(go_app):
    app, clicks, x, y = go_app
    assert click(app, x, y) is True
    assert clicks == [1]
    click(app, x, y, o.MouseButton.Right)
    assert clicks == [1]


def test_event_handlers_get_copies_and_a_capture_handler_can_consume(go_app):
    app, clicks, x, y = go_app
    seen = []

    def handler(event, chain):
        seen.append((event, chain))
        return None

    app.on_event(handler)
    app.dispatch(pointer(o.EventType.MouseMove, x, y))
    event, chain = seen[-1]
    assert event.type == o.EventType.MouseMove and (event.pos.x, event.pos.y) == (x, y)
    assert isinstance(chain, list) and "go" in [v for info in chain for n, v in info.attrs if n == "data-orv-name"]
    app.dispatch(pointer(o.EventType.MouseMove, 799, 599))
    assert seen[0][0].pos.x == x  # the first call's copy is its own
    app.on_event_capture(lambda event, chain: event.type in (o.EventType.MouseDown, o.EventType.MouseUp))
    click(app, x, y)
    assert clicks == []


@pytest.mark.parametrize("answer, consumed, line", [
    (None, False, False), (True, True, False), (1, True, False), (0, False, False), ("yes", False, True),
    ([1], False, True)])
def test_event_handler_answers(go_app, capfd, answer, consumed, line):
    app, clicks, x, y = go_app
    later = []
    app.on_event(lambda event, chain: answer)
    app.on_event(lambda event, chain: later.append(event.type) or False)
    app.dispatch(pointer(o.EventType.MouseMove, 5, 5))  # the hover settles
    capfd.readouterr()
    assert app.dispatch(pointer(o.EventType.MouseMove, 5, 5)) is consumed
    assert len(later) == 2  # every handler is offered the event
    err = capfd.readouterr().err
    if line:
        assert err.startswith("OrvaneUI Python callback failed (App.on_event): Unable to cast Python instance")
        assert err.count("\n") == 1
    else:
        assert err == ""


def test_raising_handlers_and_callbacks_are_reported_and_the_next_event_handled(unraisable, capfd):
    app = o.App(no_bundle_tavrin=True)
    clicks = []

    def cb():
        clicks.append(1)
        raise KeyError("cb")

    app.set_view(lambda v: v.button("Go", key="go").on_click(cb))
    app.document().layout(800, 600)
    x, y = widget_center(app.document(), "go")

    def bad_handler(event, chain):
        raise ValueError("handler")

    app.on_event_capture(bad_handler)
    app.on_event(bad_handler)
    assert click(app, x, y) is True
    assert click(app, x, y) is True
    assert clicks == [1, 1]
    labels = [u[2] for u in unraisable]
    assert labels.count("orvaneui.on_click") == 2
    assert "App.on_event_capture" in labels and "App.on_event" in labels
    assert "failed" not in capfd.readouterr().err  # only the unraisable reports


# --- view builders --------------------------------------------------------------------------


def test_a_failing_first_build_raises_and_stays_installed(capfd):
    app = o.App(no_bundle_tavrin=True)
    calls = []

    def builder(v):
        calls.append(v)
        if len(calls) == 1:
            raise ValueError("x")
        v.button("ok", key="ok")

    with pytest.raises(RuntimeError) as info:
        app.set_view(builder)
    assert "x" in str(info.value) and "ValueError" in str(info.value)
    assert "OrvaneUI view builder failed" not in capfd.readouterr().err
    app.rebuild_view()  # still installed
    assert len(calls) == 2 and calls[-1].find_widget("ok")


def test_a_failing_later_rebuild_raises_and_prints_its_line_once(capfd):
    app = o.App(no_bundle_tavrin=True)
    fail = [False]

    def builder(v):
        if fail[0]:
            raise ValueError("later")
        v.button("ok", key="ok")

    app.set_view(builder)
    fail[0] = True
    with pytest.raises(RuntimeError) as info:
        app.rebuild_view()
    assert "later" in str(info.value)
    err = capfd.readouterr().err
    assert err.count("OrvaneUI view builder failed") == 1 and "later" in err


def test_a_duplicate_key_diagnostic_is_printed_once_over_rebuilds(capfd):
    app = o.App(no_bundle_tavrin=True)
    app.set_view(lambda v: (v.button("a", key="dup"), v.button("b", key="dup")))
    app.rebuild_view()
    app.rebuild_view()
    err = capfd.readouterr().err
    assert err.count("OrvaneUI view diagnostic: Duplicate widget id: dup\n") == 1


def test_a_builder_failing_under_the_frame_loop_is_reported_and_the_loop_goes_on(capfd):
    app = o.App(no_bundle_tavrin=True)
    fail = [False]

    def builder(v):
        if fail[0]:
            raise ValueError("in the loop")
        v.button("ok", key="ok")

    app.set_view(builder)

    def on_call(i):
        if i == 3:
            fail[0] = True
            app.invalidate()

    assert run_frames(app, on_call, frames=8) == GUARD_CODE
    assert "in the loop" in capfd.readouterr().err


def test_a_kept_builder_view_raises_once_its_app_is_gone():
    app = o.App(no_bundle_tavrin=True)
    kept = []
    app.set_view(lambda v: kept.append(v) or v.button("a", key="a"))
    assert kept[0].find_widget("a")
    del app
    gc.collect()
    with pytest.raises(RuntimeError) as info:
        kept[0].button("b")
    assert str(info.value) == "the View behind this object no longer exists"
