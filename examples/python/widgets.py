"""A tour of the widgets: a menu bar with an owned menu, inputs, a slider, a
virtual list with a selection and a docking workspace, ticked each frame.

    PYTHONPATH=build/python python3 examples/python/widgets.py [--frames N]

With --frames N the program quits after N frames; on exit it prints the last
frame's telemetry. SDL_VIDEODRIVER=offscreen runs it without a display.
"""

from __future__ import annotations

import argparse
import sys

import _orvaneui as o


class State:
    def __init__(self) -> None:
        self.name = "Ada"
        self.volume = 0.5
        self.frames = 0
        self.last_action = "none yet"
        self.rows = [f"Track {i:03d}" for i in range(1, 501)]
        self.shuffle = False
        self.selection = o.IndexSelection()
        self.selection.apply(2, o.SelectMod.Replace)
        self.selection.apply(4, o.SelectMod.Range)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--frames", type=int, default=0, help="quit after this many frames (0: run until closed)")
    args = parser.parse_args()

    app = o.App(title="OrvaneUI widgets", width=1100, height=720)
    state = State()

    def act(name: str) -> None:
        state.last_action = name
        app.invalidate()

    def file_menu(m: o.View) -> None:
        m.menu_item("New", icon="file", shortcut="Ctrl+N", key="new").on_click(lambda: act("new"))
        m.menu_item("Open", icon="folder", shortcut="Ctrl+O", key="open").on_click(lambda: act("open"))
        m.menu_separator()
        m.menu_item("Quit", shortcut="Ctrl+Q", key="quit").on_click(lambda: app.quit())

    def set_name(value: str) -> None:
        state.name = value
        app.invalidate()

    def set_volume(value: str) -> None:
        state.volume = float(value)
        app.invalidate()

    def set_shuffle(value: str) -> None:
        state.shuffle = value == "true"
        app.invalidate()

    def form(p: o.View) -> None:
        p.input("Name", state.name, key="name").on_change(set_name)
        p.password("Password", key="password")
        p.checkbox("Shuffle", state.shuffle, key="shuffle").on_change(set_shuffle)
        p.slider("Volume", state.volume, 0.0, 1.0, key="volume").on_change(set_volume)
        p.paragraph(f"Hello, {state.name}: volume {state.volume:.2f}, last action {state.last_action}.", key="summary")

    def tracks(p: o.View) -> None:
        p.virtual_string_list("tracks", state.rows, 26.0, state.selection)

    def workspace(v: o.View) -> None:
        v.document(lambda d: d.paragraph(f"{state.selection.size()} track(s) selected.", key="selected"), "Library")
        v.dockpanel("Settings", o.DockLocation.docked(o.Dock.Left, 300), form, icon="eq", key="settings")
        v.dockpanel("Tracks", o.DockLocation.docked(o.Dock.Right, 320), tracks, icon="layers", key="track-panel")

    def build(v: o.View) -> None:
        v.menu_bar("menus", lambda bar: (bar.menu_brand("Widgets"), bar.menu_button("File", file_menu, key="file")))
        v.document_view("workspace", workspace)

    def tick(dt: float) -> None:
        state.frames += 1
        if state.frames == args.frames:
            app.quit()

    state.selection.on_change(app.invalidate)
    app.set_view(build)
    app.on_frame(tick)
    code = app.run()
    print("last frame:", app.frame_telemetry())
    return code


if __name__ == "__main__":
    sys.exit(main())
