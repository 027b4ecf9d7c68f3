#!/usr/bin/env python3
"""Runs a Python example on an X11 display and writes a PNG of the screen
after a number of frames. The example's App is replaced by a subclass whose
on_frame hook grabs the root window through libX11 and quits, so the
example runs unchanged; give the screen the window's size (Xvfb's -screen)
and the picture is the window.

    xvfb-run -a -s "-screen 0 1100x720x24" \\
        python3 tools/python_screenshot.py OUT.png [--frames N] example.py [its arguments]
"""

import argparse
import ctypes
import runpy
import struct
import sys
import zlib

import _orvaneui as o


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


ZPIXMAP = 2
ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)


def grab_screen():
    """(width, height, RGB rows) of the default screen, 32-bit BGRX assumed."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit("no X11 display")
    width, height = x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0)
    image = x11.XGetImage(display, x11.XDefaultRootWindow(display), 0, 0, width, height, ALL_PLANES, ZPIXMAP)
    if not image or image.contents.bits_per_pixel != 32:
        raise SystemExit("the screen is not 32 bits per pixel")
    stride = image.contents.bytes_per_line
    raw = ctypes.string_at(image.contents.data, stride * height)
    rows = []
    for y in range(height):
        line = raw[y * stride:y * stride + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(bytes(rgb))
    x11.XCloseDisplay(display)
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    body = zlib.compress(b"".join(b"\0" + row for row in rows), 9)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", body) + chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--frames", type=int, default=90, help="frames before the picture (default 90)")
    parser.add_argument("example")
    parser.add_argument("args", nargs=argparse.REMAINDER)
    args = parser.parse_args()

    class ShotApp(o.App):
        def __init__(self, *a, **kw):
            super().__init__(*a, **kw)
            count = [0]

            def shot(dt):
                count[0] += 1
                if count[0] == args.frames:
                    write_png(args.out, *grab_screen())
                    self.quit()

            self.on_frame(shot)

    o.App = ShotApp
    sys.argv = [args.example, *args.args]
    try:
        runpy.run_path(args.example, run_name="__main__")
    except SystemExit as done:
        return done.code
    return 0


if __name__ == "__main__":
    sys.exit(main())
