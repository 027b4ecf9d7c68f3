"""Shared code of the App tests: a frame budget for every run, pointer
events, finding a named widget through the hover chain, and clicks pushed
into SDL's own queue (the library the module runs on)."""

from __future__ import annotations

import ctypes

import _orvaneui as o

# A run that nothing else ends stops here with GUARD_CODE.
GUARD_FRAMES = 300
GUARD_CODE = 99


def guard(app: o.App, frames: int = GUARD_FRAMES) -> None:
    """Quits with GUARD_CODE after `frames` frames; register it last."""
    count = [0]

    def tick(dt: float) -> None:
        count[0] += 1
        if count[0] >= frames:
            app.quit(GUARD_CODE)

    app.on_frame(tick)


def pointer(kind: o.EventType, x: int, y: int, button: o.MouseButton = o.MouseButton.Left) -> o.Event:
    event = o.Event()
    event.type = kind
    event.pos.x = x
    event.pos.y = y
    event.button = button
    return event


def hovered_names(document: o.Document) -> list[str]:
    """The data-orv-name of each element under the pointer, deepest first."""
    return [value for info in document.hovered_info_chain() for name, value in info.attrs if name == "data-orv-name"]


def widget_center(document: o.Document, name: str, width: int = 800, height: int = 600) -> tuple[int, int]:
    """The centre of the element named `name`, found by moving the pointer
    over the laid-out document until the hover chain holds it."""
    for y in range(2, height, 6):
        for x in range(2, width, 12):
            document.dispatch(pointer(o.EventType.MouseMove, x, y))
            for info in document.hovered_info_chain():
                if ("data-orv-name", name) in info.attrs:
                    b = info.bounds
                    return (b.x + b.w // 2, b.y + b.h // 2)
    raise LookupError(name)


class SDLMouseButtonEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_uint32),
        ("timestamp", ctypes.c_uint32),
        ("windowID", ctypes.c_uint32),
        ("which", ctypes.c_uint32),
        ("button", ctypes.c_uint8),
        ("state", ctypes.c_uint8),
        ("clicks", ctypes.c_uint8),
        ("padding1", ctypes.c_uint8),
        ("x", ctypes.c_int32),
        ("y", ctypes.c_int32),
    ]


class SDLEvent(ctypes.Union):
    _fields_ = [("button", SDLMouseButtonEvent), ("padding", ctypes.c_uint8 * 56)]


SDL_MOUSEBUTTONDOWN = 0x401
SDL_MOUSEBUTTONUP = 0x402
SDL_BUTTON_LEFT = 1


def push_sdl_click(x: int, y: int) -> None:
    """A left press and release at (x, y) in window pixels, queued in SDL for
    the window layer's next poll (window id 0: the App's one window)."""
    sdl = ctypes.CDLL("libSDL2-2.0.so.0")
    for kind, state in ((SDL_MOUSEBUTTONDOWN, 1), (SDL_MOUSEBUTTONUP, 0)):
        event = SDLEvent()
        event.button = SDLMouseButtonEvent(kind, 0, 0, 0, SDL_BUTTON_LEFT, state, 1, 0, x, y)
        if sdl.SDL_PushEvent(ctypes.byref(event)) != 1:
            raise OSError("SDL_PushEvent refused the event")
