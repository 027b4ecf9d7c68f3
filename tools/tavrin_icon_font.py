#!/usr/bin/env python3
"""Draws the Tavrin icon font "tavrin-icons" as a TrueType file.

usage: tavrin_icon_font.py OUTPUT.ttf

One glyph per name of tavrin_icon_names.ICON_NAMES, in that order after
.notdef, named after the icon and mapped from U+E000 on. Icons are drawn on a
24-unit grid (y down, art inside 2..22) with 2-unit strokes; an icon without a
pictogram of its own gets a distinct geometric mark. The output depends only
on this script, so every build writes the same bytes.
"""
import math
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

from tavrin_icon_names import FIRST_CODE_POINT, ICON_NAMES

UNITS_PER_EM = 1000
ASCENT, DESCENT = 875, -125
GRID = UNITS_PER_EM / 24.0
FIXED_TIMESTAMP = 3600 * 24 * 365 * 100  # seconds since 1904, fixed for reproducible builds


def font_point(x, y):
    return (round(x * GRID), round(ASCENT - y * GRID))


class Canvas:
    """Contours in grid units. A contour is a list of (x, y, on_curve).
    Filled shapes run one way and holes the other, so that under the nonzero
    rule overlapping shapes unite and a hole clears only its own shape."""

    def __init__(self):
        self.contours = []

    # --- contour primitives -------------------------------------------------
    def _add(self, points, hole=False):
        pts = [font_point(x, y) + (on,) for x, y, on in points]
        area = 0.0
        for i, (x0, y0, _) in enumerate(pts):
            x1, y1, _ = pts[(i + 1) % len(pts)]
            area += x0 * y1 - x1 * y0
        clockwise = area < 0  # y up in font units
        if clockwise == hole:
            pts.reverse()
        self.contours.append(pts)

    def poly(self, points, hole=False):
        self._add([(x, y, True) for x, y in points], hole)

    def circle(self, cx, cy, r, hole=False):
        # Eight off-curve points: a closed quadratic contour without on-curve points.
        k = r / math.cos(math.pi / 8)
        self._add([(cx + k * math.cos(a), cy + k * math.sin(a), False)
                   for a in (math.pi / 8 + i * math.pi / 4 for i in range(8))], hole)

    def ellipse(self, cx, cy, rx, ry, hole=False):
        k = 1 / math.cos(math.pi / 8)
        self._add([(cx + rx * k * math.cos(a), cy + ry * k * math.sin(a), False)
                   for a in (math.pi / 8 + i * math.pi / 4 for i in range(8))], hole)

    def rect(self, x, y, w, h, r=0.0, hole=False):
        if r <= 0:
            self.poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], hole)
            return
        r = min(r, w / 2, h / 2)
        self._add([(x + r, y, True), (x + w - r, y, True), (x + w, y, False), (x + w, y + r, True),
                   (x + w, y + h - r, True), (x + w, y + h, False), (x + w - r, y + h, True),
                   (x + r, y + h, True), (x, y + h, False), (x, y + h - r, True), (x, y + r, True),
                   (x, y, False)], hole)

    # --- strokes ---------------------------------------------------------------
    def line(self, x1, y1, x2, y2, w=2.0, caps=True):
        dx, dy = x2 - x1, y2 - y1
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length * w / 2, dx / length * w / 2
        self.poly([(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)])
        if caps:
            self.circle(x1, y1, w / 2)
            self.circle(x2, y2, w / 2)

    def path(self, points, w=2.0, closed=False):
        pts = list(points)
        if closed:
            pts.append(pts[0])
        for (x1, y1), (x2, y2) in zip(pts, pts[1:]):
            self.line(x1, y1, x2, y2, w, caps=False)
        for x, y in pts:
            self.circle(x, y, w / 2)

    def ring(self, cx, cy, r, w=2.0):
        self.circle(cx, cy, r + w / 2)
        self.circle(cx, cy, r - w / 2, hole=True)

    def oval(self, cx, cy, rx, ry, w=2.0):
        self.ellipse(cx, cy, rx + w / 2, ry + w / 2)
        self.ellipse(cx, cy, rx - w / 2, ry - w / 2, hole=True)

    def arc(self, cx, cy, r, a0, a1, w=2.0, rx=None):
        """Degrees, 0 to the right, growing clockwise on screen."""
        rx = r if rx is None else rx
        steps = max(4, int(abs(a1 - a0) / 12))
        angles = [math.radians(a0 + (a1 - a0) * i / steps) for i in range(steps + 1)]
        outer = [(cx + (rx + w / 2) * math.cos(a), cy + (r + w / 2) * math.sin(a)) for a in angles]
        inner = [(cx + (rx - w / 2) * math.cos(a), cy + (r - w / 2) * math.sin(a)) for a in angles]
        self.poly(outer + inner[::-1])
        for a in (angles[0], angles[-1]):
            self.circle(cx + rx * math.cos(a), cy + r * math.sin(a), w / 2)

    def box(self, x, y, w, h, sw=2.0, r=0.0):
        self.rect(x - sw / 2, y - sw / 2, w + sw, h + sw, r + sw / 2 if r else 0)
        self.rect(x + sw / 2, y + sw / 2, w - sw, h - sw, max(r - sw / 2, 0) if r else 0, hole=True)

    def dot(self, x, y, r=1.4):
        self.circle(x, y, r)

    def head(self, x, y, angle, size=3.5):
        """A filled arrow head with its tip at (x, y) pointing along angle (degrees)."""
        a = math.radians(angle)
        bx, by = x - size * math.cos(a), y - size * math.sin(a)
        nx, ny = -math.sin(a) * size * 0.8, math.cos(a) * size * 0.8
        self.poly([(x, y), (bx + nx, by + ny), (bx - nx, by - ny)])

    def curve(self, fn, t0, t1, w=2.0, steps=24):
        self.path([fn(t0 + (t1 - t0) * i / steps) for i in range(steps + 1)], w)

    def star(self, cx, cy, r, inner, points=5, outline=False):
        pts = []
        for i in range(points * 2):
            a = -math.pi / 2 + i * math.pi / points
            rr = r if i % 2 == 0 else inner
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        if outline:
            self.path(pts, 1.6, closed=True)
        else:
            self.poly(pts)


# --- shared figures ------------------------------------------------------------

def sine(c, x0, x1, cy, amp, periods, w=2.0, grow=False):
    def point(t):
        a = amp * (0.25 + 0.75 * t) if grow else amp
        return (x0 + (x1 - x0) * t, cy - a * math.sin(t * periods * 2 * math.pi))
    c.curve(point, 0.0, 1.0, w, steps=int(18 * periods) + 8)


def magnifier(c):
    c.ring(10, 10, 6)
    c.line(14.5, 14.5, 20, 20, 2.4)


def speaker(c):
    c.poly([(3, 9), (7, 9), (12, 4.5), (12, 19.5), (7, 15), (3, 15)])


def eye(c):
    c.arc(12, 20, 12, 215, 325)
    c.arc(12, 4, 12, 35, 145)
    c.ring(12, 12, 3)


def lock_body(c):
    c.rect(5, 11, 14, 10, 1.5)
    c.circle(12, 16, 1.6, hole=True)


def cube(c, w=2.0, dashed_inner=False):
    c.path([(12, 2.5), (20.5, 7), (20.5, 17), (12, 21.5), (3.5, 17), (3.5, 7)], w, closed=True)
    c.path([(3.5, 7), (12, 11.5), (20.5, 7)], w)
    c.line(12, 11.5, 12, 21.5, w)


def sphere_outline(c):
    c.ring(12, 12, 9)


def heart_point(t):
    return (12 + 0.55 * 16 * math.sin(t) ** 3,
            11 - 0.55 * (13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)))


def stadium(c, x1, y1, x2, y2, r, w=2.0):
    """The outline of a capsule around the segment (x1, y1)-(x2, y2)."""
    a = math.degrees(math.atan2(y2 - y1, x2 - x1))
    c.arc(x1, y1, r, a + 90, a + 270, w)
    c.arc(x2, y2, r, a - 90, a + 90, w)
    nx, ny = -math.sin(math.radians(a)) * r, math.cos(math.radians(a)) * r
    c.line(x1 + nx, y1 + ny, x2 + nx, y2 + ny, w)
    c.line(x1 - nx, y1 - ny, x2 - nx, y2 - ny, w)


def gear(c):
    pts = []
    for i in range(32):
        a = 2 * math.pi * i / 32
        r = 10 if (i // 2) % 2 == 0 else 7.6
        pts.append((12 + r * math.cos(a + math.pi / 32), 12 + r * math.sin(a + math.pi / 32)))
    c.poly(pts)
    c.circle(12, 12, 3.2, hole=True)


def corners(c, inset=3, length=5, w=2.0):
    a, b = inset, 24 - inset
    c.path([(a, a + length), (a, a), (a + length, a)], w)
    c.path([(b - length, a), (b, a), (b, a + length)], w)
    c.path([(b, b - length), (b, b), (b - length, b)], w)
    c.path([(a + length, b), (a, b), (a, b - length)], w)


def dashed_box(c, x, y, w, h, dash=2.5, gap=2.0, sw=1.6):
    def dashes(x1, y1, x2, y2):
        length = math.hypot(x2 - x1, y2 - y1)
        pos = 0.0
        while pos < length:
            end = min(pos + dash, length)
            f0, f1 = pos / length, end / length
            c.line(x1 + (x2 - x1) * f0, y1 + (y2 - y1) * f0, x1 + (x2 - x1) * f1, y1 + (y2 - y1) * f1, sw)
            pos = end + gap
    dashes(x, y, x + w, y)
    dashes(x + w, y, x + w, y + h)
    dashes(x + w, y + h, x, y + h)
    dashes(x, y + h, x, y)


def mark(c, index):
    """A distinct geometric mark for icon `index`: a rounded frame holding a
    3 x 3 pattern whose bits come from the index."""
    c.box(3, 3, 18, 18, 1.6, 3)
    bits = (index * 37 + 11) % 511 + 1
    for cell in range(9):
        if bits & (1 << cell):
            x, y = 6.5 + (cell % 3) * 5.5, 6.5 + (cell // 3) * 5.5
            if (index + cell) % 2:
                c.circle(x, y, 1.8)
            else:
                c.rect(x - 1.7, y - 1.7, 3.4, 3.4)


# --- the pictograms --------------------------------------------------------------

def draw_icons():
    d = {}
    d["adsr"] = lambda c: (c.path([(2, 19), (6, 5), (11, 11), (16, 11), (22, 19)]), c.line(2, 21, 22, 21, 1.2))
    d["ai"] = lambda c: (c.star(10, 13, 8, 2.2, 4), c.star(18.5, 5.5, 3.5, 1.0, 4))
    d["airbrush"] = lambda c: (c.line(3, 21, 11, 13, 2.4), c.ring(14, 10, 3.5), c.dot(19.5, 4.5, 1.1),
                               c.dot(21, 8.5, 1.1), c.dot(16.5, 3, 1.1))
    d["alert"] = lambda c: (c.path([(12, 3), (22, 20), (2, 20)], closed=True), c.line(12, 9, 12, 13.5),
                            c.dot(12, 16.8, 1.3))
    d["align-b"] = lambda c: (c.line(3, 21, 21, 21), c.rect(5, 4, 5, 14), c.rect(14, 10, 5, 8))
    d["align-c-h"] = lambda c: (c.line(12, 2.5, 12, 21.5), c.rect(5, 5, 14, 5), c.rect(8, 14, 8, 5))
    d["align-c-v"] = lambda c: (c.line(2.5, 12, 21.5, 12), c.rect(5, 5, 5, 14), c.rect(14, 8, 5, 8))
    d["align-l"] = lambda c: (c.line(3, 3, 3, 21), c.rect(6, 5, 14, 5), c.rect(6, 14, 9, 5))
    d["align-r"] = lambda c: (c.line(21, 3, 21, 21), c.rect(4, 5, 14, 5), c.rect(9, 14, 9, 5))
    d["align-t"] = lambda c: (c.line(3, 3, 21, 3), c.rect(5, 6, 5, 14), c.rect(14, 6, 5, 9))
    d["arm"] = lambda c: (c.path([(6, 19), (9, 11), (18, 6)]), c.ring(9, 11, 2), c.ring(18, 6, 1.6),
                          c.rect(3, 19, 10, 2.5))
    d["arp"] = lambda c: [c.rect(3 + 5 * i, 16 - 4 * i, 4, 3) for i in range(4)]
    d["array"] = lambda c: (c.path([(7, 4), (4, 4), (4, 20), (7, 20)]), c.path([(17, 4), (20, 4), (20, 20), (17, 20)]),
                            c.dot(8.5, 12), c.dot(12, 12), c.dot(15.5, 12))
    d["aspect"] = lambda c: (c.box(3, 6, 18, 12), c.path([(7, 13), (7, 10), (10, 10)]),
                             c.path([(17, 11), (17, 14), (14, 14)]))
    d["axes"] = lambda c: (c.path([(4, 5), (4, 20), (19, 20)]), c.head(4, 2.5, -90), c.head(21.5, 20, 0))
    d["bars"] = lambda c: (c.rect(4, 12, 4, 8), c.rect(10, 5, 4, 15), c.rect(16, 9, 4, 11))
    d["beat"] = lambda c: c.path([(2, 12), (7, 12), (9.5, 5), (13.5, 19), (16, 12), (22, 12)])
    d["blade"] = lambda c: (c.poly([(3, 21), (15, 6), (21, 3), (18, 9), (6, 21)]), c.line(4, 20, 2.5, 21.5, 2.5))
    d["blur"] = lambda c: [c.dot(5 + 7 * (i % 3), 5 + 7 * (i // 3), 2.4 - 0.25 * (i % 3 + i // 3))
                           for i in range(9)]
    d["bolt"] = lambda c: c.poly([(14, 2), (4, 14), (11, 14), (9, 22), (20, 9), (13, 9)])
    d["bone"] = lambda c: (c.line(7, 17, 17, 7, 3.2), c.circle(4.8, 16.6, 2.4), c.circle(7.4, 19.2, 2.4),
                           c.circle(16.6, 4.8, 2.4), c.circle(19.2, 7.4, 2.4))
    d["brush"] = lambda c: (c.line(12, 12, 20.5, 3.5, 2.2), c.poly([(3, 21), (4, 16), (8, 12.5), (11.5, 16), (8, 20)]))
    d["bug"] = lambda c: (c.oval(12, 14, 5, 6.5), c.ring(12, 5.5, 2.2, 1.8), c.line(4, 11, 7, 12.5, 1.8),
                          c.line(20, 11, 17, 12.5, 1.8), c.line(3.5, 17, 7, 16, 1.8), c.line(20.5, 17, 17, 16, 1.8),
                          c.line(12, 9, 12, 20, 1.4))
    d["burn"] = lambda c: (c.poly([(12, 2), (17, 9), (18.5, 14), (16.5, 19), (12, 21.5), (7.5, 19), (5.5, 14),
                                   (7.5, 9.5), (9, 12), (10, 7)]), c.circle(12, 17, 2.2, hole=True))
    d["cable"] = lambda c: (c.rect(8.5, 4, 7, 7, 1), c.line(10.5, 1.5, 10.5, 4), c.line(13.5, 1.5, 13.5, 4),
                            c.path([(12, 11), (12, 16), (7, 21)]))
    d["camera"] = lambda c: (c.box(2.5, 7, 19, 13, 2, 2), c.ring(12, 13.5, 3.5), c.rect(8, 3.5, 8, 3.5, 1))
    d["caret-up-down"] = lambda c: (c.poly([(12, 3), (18, 10), (6, 10)]), c.poly([(6, 14), (18, 14), (12, 21)]))
    d["check"] = lambda c: c.path([(4, 12.5), (9.5, 18), (20, 6)], 2.6)
    d["check-circle"] = lambda c: (c.ring(12, 12, 9), c.path([(8, 12.5), (11, 15.5), (16.5, 9)]))
    d["chevron-down"] = lambda c: c.path([(6, 9), (12, 15), (18, 9)], 2.4)
    d["chevron-left"] = lambda c: c.path([(15, 6), (9, 12), (15, 18)], 2.4)
    d["chevron-right"] = lambda c: c.path([(9, 6), (15, 12), (9, 18)], 2.4)
    d["chevron-up"] = lambda c: c.path([(6, 15), (12, 9), (18, 15)], 2.4)
    d["clip"] = lambda c: (c.box(3, 6, 18, 12, 2, 2), sine(c, 6, 18, 12, 2.5, 2, 1.6))
    d["clone"] = lambda c: (c.box(3, 3, 12, 12, 2, 1.5), c.rect(9, 9, 12, 12, 1.5))
    d["close"] = lambda c: (c.line(5.5, 5.5, 18.5, 18.5, 2.4), c.line(18.5, 5.5, 5.5, 18.5, 2.4))
    d["cog"] = gear
    d["color-grade"] = lambda c: (c.ring(12, 12, 9), c.poly([(12, 3)] + [(12 + 9 * math.cos(math.radians(a)),
                                  12 + 9 * math.sin(math.radians(a))) for a in range(-90, 91, 15)]))
    d["compress"] = lambda c: (c.line(12, 3, 12, 21), c.line(2.5, 12, 7.5, 12), c.head(10, 12, 0),
                               c.line(21.5, 12, 16.5, 12), c.head(14, 12, 180))
    d["cone"] = lambda c: (c.path([(4, 18), (12, 3), (20, 18)]), c.oval(12, 18, 8, 2.8))
    d["copy"] = lambda c: (c.box(8, 8, 13, 13, 2, 1.5), c.path([(3.5, 16), (3.5, 3.5), (16, 3.5)]))
    d["cpu"] = lambda c: (c.box(6, 6, 12, 12, 2, 1), c.rect(9.5, 9.5, 5, 5),
                          [c.line(x, 2.5, x, 5, 1.6) for x in (9, 12, 15)],
                          [c.line(x, 19, x, 21.5, 1.6) for x in (9, 12, 15)],
                          [c.line(2.5, y, 5, y, 1.6) for y in (9, 12, 15)],
                          [c.line(19, y, 21.5, y, 1.6) for y in (9, 12, 15)])
    d["cross-target"] = lambda c: (c.ring(12, 12, 7), c.line(12, 2, 12, 8), c.line(12, 16, 12, 22),
                                   c.line(2, 12, 8, 12), c.line(16, 12, 22, 12))
    d["cube"] = cube
    d["curve"] = lambda c: (c.curve(lambda t: ((1 - t) ** 3 * 4 + 3 * (1 - t) ** 2 * t * 4 + 3 * (1 - t) * t * t * 20 +
                                               t ** 3 * 20, (1 - t) ** 3 * 20 + 3 * (1 - t) ** 2 * t * 4 +
                                               3 * (1 - t) * t * t * 20 + t ** 3 * 4), 0, 1),
                            c.rect(2, 18, 4, 4), c.rect(18, 2, 4, 4))
    d["cut"] = lambda c: (c.ring(6.5, 17.5, 3), c.ring(17.5, 17.5, 3), c.line(8.5, 15, 17, 3),
                          c.line(15.5, 15, 7, 3))
    d["cylinder"] = lambda c: (c.oval(12, 5.5, 8, 2.8), c.line(4, 5.5, 4, 18.5), c.line(20, 5.5, 20, 18.5),
                               c.arc(12, 18.5, 2.8, 0, 180, rx=8))
    d["decimate"] = lambda c: (c.path([(3, 20), (12, 4), (21, 20)], closed=True), c.line(7.5, 12, 12, 20),
                               c.dot(12, 4, 1.8), c.dot(3, 20, 1.8), c.dot(21, 20, 1.8))
    d["tavrin"] = lambda c: (c.path([(12, 2), (22, 12), (12, 22), (2, 12)], 2, closed=True),
                             c.rect(7.5, 7.5, 9, 2.8), c.rect(10.6, 7.5, 2.8, 9.5))
    d["delete"] = lambda c: (c.path([(8, 5), (21, 5), (21, 19), (8, 19), (2.5, 12)], closed=True),
                             c.line(11.5, 9, 17, 15), c.line(17, 9, 11.5, 15))
    d["distribute-h"] = lambda c: (c.line(3, 3, 3, 21), c.line(21, 3, 21, 21), c.rect(9, 6, 6, 12))
    d["distribute-v"] = lambda c: (c.line(3, 3, 21, 3), c.line(3, 21, 21, 21), c.rect(6, 9, 12, 6))
    d["dodge"] = lambda c: (c.ring(9, 9, 5.5), c.line(13, 13, 20.5, 20.5, 2.4))
    d["droplet"] = lambda c: (c.circle(12, 15, 6.5), c.poly([(12, 2), (17.8, 12), (6.2, 12)]))
    d["drum"] = lambda c: (c.oval(12, 9, 8, 3), c.line(4, 9, 4, 17), c.line(20, 9, 20, 17),
                           c.arc(12, 17, 3, 0, 180, rx=8), c.line(7, 2.5, 11, 7.5, 1.6), c.line(17, 2.5, 13, 7.5, 1.6))
    d["duplicate"] = lambda c: (c.box(8, 8, 13, 13, 2, 1.5), c.path([(3.5, 16), (3.5, 3.5), (16, 3.5)]),
                                c.line(14.5, 11.5, 14.5, 17.5), c.line(11.5, 14.5, 17.5, 14.5))
    d["edit"] = lambda c: (c.path([(11, 4), (4, 4), (4, 20), (20, 20), (20, 13)]), c.line(10, 14, 19.5, 4.5, 2.4))
    d["envelope"] = lambda c: (c.box(2.5, 5, 19, 14, 2, 1.5), c.path([(3, 6), (12, 13), (21, 6)]))
    d["eq"] = lambda c: ([c.line(x, 3, x, 21, 1.6) for x in (6, 12, 18)], c.rect(3.5, 13, 5, 3.5, 1),
                         c.rect(9.5, 6, 5, 3.5, 1), c.rect(15.5, 10, 5, 3.5, 1))
    d["eraser"] = lambda c: (c.path([(9, 20), (3, 14), (13, 4), (20, 11), (11, 20)], closed=True),
                             c.line(7, 10, 14, 17), c.line(9, 20.5, 21, 20.5))
    d["error"] = lambda c: (c.ring(12, 12, 9), c.line(9, 9, 15, 15), c.line(15, 9, 9, 15))
    d["export"] = lambda c: (c.path([(4, 14), (4, 20), (20, 20), (20, 14)]), c.line(12, 16, 12, 5),
                             c.path([(7.5, 8.5), (12, 4), (16.5, 8.5)]))
    d["extrude"] = lambda c: (c.box(4, 14, 16, 7, 2, 1), c.line(12, 11, 12, 4), c.path([(8.5, 7), (12, 3.5), (15.5, 7)]))
    d["eye"] = eye
    d["eye-off"] = lambda c: (eye(c), c.line(4, 4, 20, 20, 2.2))
    d["eyedropper"] = lambda c: (c.line(4, 20, 13, 11, 2), c.line(10.5, 8.5, 15.5, 13.5, 3),
                                 c.circle(17.5, 6.5, 3.6))
    d["fade-in"] = lambda c: (c.poly([(3, 20), (21, 4), (21, 20)]), c.line(3, 20.5, 21, 20.5, 1.2))
    d["fade-out"] = lambda c: (c.poly([(3, 4), (21, 20), (3, 20)]), c.line(3, 20.5, 21, 20.5, 1.2))
    d["fast-forward"] = lambda c: (c.poly([(3, 6), (12, 12), (3, 18)]), c.poly([(12, 6), (21, 12), (12, 18)]))
    d["file"] = lambda c: (c.path([(5, 2.5), (14, 2.5), (19, 7.5), (19, 21.5), (5, 21.5)], closed=True),
                           c.path([(14, 2.5), (14, 7.5), (19, 7.5)]))
    d["fill"] = lambda c: (c.path([(10, 3), (18, 11), (10, 19), (2, 11)], closed=True), c.line(4, 11, 16, 11),
                           c.circle(20, 17.5, 2.2), c.poly([(20, 12.5), (22, 17), (18, 17)]))
    d["filmstrip"] = lambda c: (c.box(3, 2.5, 18, 19, 2, 1), c.line(7.5, 3, 7.5, 21, 1.4), c.line(16.5, 3, 16.5, 21, 1.4),
                                [c.rect(4, y, 2.5, 2) for y in (5, 9, 13, 17)],
                                [c.rect(17.5, y, 2.5, 2) for y in (5, 9, 13, 17)])
    d["filter-bp"] = lambda c: c.path([(2, 20), (7, 20), (10, 6), (14, 6), (17, 20), (22, 20)])
    d["filter-hp"] = lambda c: c.path([(2, 20), (8, 20), (12, 6), (22, 6)])
    d["filter-lp"] = lambda c: c.path([(2, 6), (12, 6), (16, 20), (22, 20)])
    d["filter-notch"] = lambda c: c.path([(2, 6), (9, 6), (12, 20), (15, 6), (22, 6)])
    d["fit"] = lambda c: (corners(c, 3, 5), c.box(8, 8, 8, 8, 1.6))
    d["flow"] = lambda c: (c.box(2.5, 4, 6, 5, 1.8), c.box(15.5, 15, 6, 5, 1.8),
                           c.path([(8.5, 6.5), (12, 6.5), (12, 17.5), (13.5, 17.5)]), c.head(15.5, 17.5, 0, 3))
    d["folder"] = lambda c: c.path([(2.5, 5), (9, 5), (11, 7.5), (21.5, 7.5), (21.5, 19), (2.5, 19)], closed=True)
    d["folder-open"] = lambda c: (c.path([(2.5, 19), (2.5, 5), (9, 5), (11, 7.5), (18.5, 7.5), (18.5, 10)]),
                                  c.path([(2.5, 19), (5.5, 10.5), (22, 10.5), (19, 19)], closed=True))
    d["fullscreen"] = lambda c: corners(c, 3, 5.5)
    d["gain"] = lambda c: c.poly([(3, 19.5), (21, 19.5), (21, 4.5)])
    d["gate"] = lambda c: c.path([(2, 18), (7, 18), (7, 6), (17, 6), (17, 18), (22, 18)])

    def gizmo(c):
        c.line(6, 18, 6, 6.5)
        c.head(6, 3.5, -90)
        c.line(6, 18, 17.5, 18)
        c.head(20.5, 18, 0)
        c.line(6, 18, 14.5, 10.5)
        c.head(17, 8, -42)
        c.dot(6, 18, 2)
    d["gizmo"] = gizmo
    d["gizmo-off"] = lambda c: (gizmo(c), c.line(3, 3, 21, 21, 1.8))
    d["glide"] = lambda c: (c.dot(4.5, 18, 2.5), c.dot(19.5, 6, 2.5),
                            c.curve(lambda t: (4.5 + 15 * t, 18 - 12 * (3 * t * t - 2 * t ** 3)), 0, 1, 1.8))
    d["globe"] = lambda c: (c.ring(12, 12, 9), c.oval(12, 12, 3.8, 9, 1.6), c.line(3, 12, 21, 12, 1.6))
    d["gpu"] = lambda c: (c.box(2.5, 5, 19, 12, 2, 1), c.ring(9, 11, 3), c.rect(14.5, 8.5, 4, 5),
                          [c.line(x, 17, x, 20.5, 1.6) for x in (6, 9, 12, 15)])
    d["graph"] = lambda c: (c.line(5, 18, 12, 6, 1.6), c.line(12, 6, 19, 14, 1.6), c.line(5, 18, 19, 14, 1.6),
                            c.circle(5, 18, 2.6), c.circle(12, 6, 2.6), c.circle(19, 14, 2.6))
    d["grid"] = lambda c: (c.box(3, 3, 18, 18, 2, 1.5), c.line(9, 3, 9, 21), c.line(15, 3, 15, 21),
                           c.line(3, 9, 21, 9), c.line(3, 15, 21, 15))
    d["grip"] = lambda c: [c.dot(x, y, 1.6) for x in (9, 15) for y in (6, 12, 18)]
    d["grip-h"] = lambda c: [c.dot(x, y, 1.6) for x in (6, 12, 18) for y in (9, 15)]
    d["group"] = lambda c: (dashed_box(c, 2.5, 2.5, 19, 19), c.rect(6, 6, 5.5, 5.5, 1), c.rect(12.5, 12.5, 5.5, 5.5, 1))
    d["headphones"] = lambda c: (c.arc(12, 13, 8, 180, 360), c.rect(3, 13, 4.5, 7.5, 1.5), c.rect(16.5, 13, 4.5, 7.5, 1.5))
    d["heart"] = lambda c: c.poly([heart_point(2 * math.pi * i / 48) for i in range(48)])
    d["heart-outline"] = lambda c: c.path([heart_point(2 * math.pi * i / 48) for i in range(48)], 1.8, closed=True)
    d["help"] = lambda c: (c.ring(12, 12, 9), c.arc(12, 9.5, 2.8, 190, 395, 1.8), c.line(13.6, 11.8, 12, 13.5, 1.8),
                           c.dot(12, 17, 1.3))
    d["history-brush"] = lambda c: (c.arc(12, 12, 8, 150, 400), c.head(5.4, 16.5, 110, 3), c.line(12, 12, 12, 7.5, 1.8),
                                    c.line(12, 12, 15, 14, 1.8))
    d["image"] = lambda c: (c.box(3, 4, 18, 16, 2, 1.5), c.dot(8.5, 9.5, 1.8),
                            c.path([(3.5, 17), (9, 12), (13, 15.5), (16.5, 11.5), (20.5, 15.5)], 1.8))
    d["import"] = lambda c: (c.path([(4, 14), (4, 20), (20, 20), (20, 14)]), c.line(12, 3.5, 12, 14.5),
                             c.path([(7.5, 10.5), (12, 15), (16.5, 10.5)]))
    d["info"] = lambda c: (c.ring(12, 12, 9), c.line(12, 11, 12, 16.5), c.dot(12, 7.5, 1.3))
    d["key"] = lambda c: (c.ring(7, 12, 4), c.line(11, 12, 21, 12), c.line(17.5, 12, 17.5, 16), c.line(20.5, 12, 20.5, 15))
    d["keyframe"] = lambda c: c.poly([(12, 3.5), (20.5, 12), (12, 20.5), (3.5, 12)])
    d["keys"] = lambda c: (c.box(2.5, 6, 19, 12, 1.8, 1.5), [c.dot(6 + 4 * i, 10, 1.1) for i in range(4)],
                           [c.dot(8 + 4 * i, 13, 1.1) for i in range(3)], c.line(8, 15.8, 16, 15.8, 1.4))
    d["lasso"] = lambda c: (c.oval(13, 10, 8, 5.5), c.path([(8, 14), (6.5, 19), (9.5, 21)], 1.8))
    d["layer-mask"] = lambda c: (c.rect(3, 3, 18, 18, 2), c.circle(12, 12, 5.5, hole=True))
    d["layers"] = lambda c: (c.path([(12, 3), (21, 8), (12, 13), (3, 8)], 1.8, closed=True),
                             c.path([(3, 12.5), (12, 17.5), (21, 12.5)], 1.8), c.path([(3, 16.5), (12, 21.5), (21, 16.5)], 1.8))
    d["lfo"] = lambda c: (sine(c, 3, 21, 12, 6, 1), c.line(2, 21, 22, 21, 1.2))
    d["light"] = lambda c: (c.ring(12, 9.5, 6), c.rect(9, 16.5, 6, 2, 0.8), c.rect(10, 19.5, 4, 2, 0.8))
    d["limiter"] = lambda c: (c.line(2, 5.5, 22, 5.5, 1.4),
                              c.path([(2, 19), (5.5, 8.5), (9, 8.5), (11.5, 16), (14.5, 8.5), (18.5, 8.5), (22, 17)], 1.8))
    d["link"] = lambda c: (stadium(c, 5.5, 18.5, 10, 14, 3), stadium(c, 14, 10, 18.5, 5.5, 3), c.line(9.5, 14.5, 14.5, 9.5))
    d["link-broken"] = lambda c: (stadium(c, 4.5, 19.5, 8, 16, 2.8), stadium(c, 16, 8, 19.5, 4.5, 2.8),
                                  c.line(12, 3, 12, 6.5, 1.6), c.line(21, 12, 17.5, 12, 1.6), c.line(3, 12, 6.5, 12, 1.6),
                                  c.line(12, 21, 12, 17.5, 1.6))
    d["link-broken-old"] = lambda c: (stadium(c, 4.5, 19.5, 8, 16, 2.8), stadium(c, 16, 8, 19.5, 4.5, 2.8),
                                      c.line(10, 10, 14, 14, 1.6))
    d["lock"] = lambda c: (lock_body(c), c.arc(12, 8, 4, 180, 360), c.line(8, 8, 8, 11), c.line(16, 8, 16, 11))
    d["loop"] = lambda c: (c.arc(12, 12, 7.5, -150, 150), c.head(5.3, 15.8, 105, 3.5))
    d["magnet"] = lambda c: (c.arc(12, 11, 6, 0, 180, 3.5), c.line(6, 11, 6, 4.5, 3.5), c.line(18, 11, 18, 4.5, 3.5),
                             c.rect(3.7, 2, 4.6, 2.2), c.rect(15.7, 2, 4.6, 2.2))
    d["marker"] = lambda c: c.path([(6, 3), (18, 3), (18, 14), (12, 20), (6, 14)], closed=True)
    d["marker-in"] = lambda c: (c.path([(14, 4), (8, 4), (8, 20), (14, 20)]), c.poly([(11, 8), (17, 12), (11, 16)]))
    d["marker-out"] = lambda c: (c.path([(10, 4), (16, 4), (16, 20), (10, 20)]), c.poly([(13, 8), (7, 12), (13, 16)]))
    d["marker-pen"] = lambda c: (c.line(8.5, 15.5, 18, 6, 5), c.poly([(3, 21), (4.5, 15.5), (8.5, 19.5)]))
    d["marquee"] = lambda c: dashed_box(c, 3, 5, 18, 14, 2.5, 2, 1.8)
    d["menu"] = lambda c: [c.line(4, y, 20, y, 2.2) for y in (6, 12, 18)]
    d["mesh"] = lambda c: (c.box(3, 3, 18, 18, 1.6), c.line(12, 3, 12, 21, 1.4), c.line(3, 12, 21, 12, 1.4),
                           c.line(3, 12, 12, 3, 1.4), c.line(12, 21, 21, 12, 1.4), c.line(3, 21, 21, 3, 1.4))
    d["metronome"] = lambda c: (c.path([(8.5, 3), (15.5, 3), (20, 21), (4, 21)], closed=True), c.line(12, 17, 17, 6, 1.8),
                                c.line(5, 16.5, 19, 16.5, 1.4))
    d["mic"] = lambda c: (c.box(9, 2.5, 6, 11.5, 2, 3), c.arc(12, 11, 6, 0, 180), c.line(12, 17, 12, 21),
                          c.line(8.5, 21, 15.5, 21))
    d["midi"] = lambda c: (c.ring(12, 12, 9), [c.dot(12 + 5.5 * math.cos(math.radians(a)), 12 + 5.5 * math.sin(math.radians(a)), 1.3)
                                               for a in (180, 225, 270, 315, 360)], c.rect(10.5, 18, 3, 2))
    d["minus"] = lambda c: c.line(5, 12, 19, 12, 2.4)
    d["mirror"] = lambda c: ([c.line(12, y, 12, y + 2, 1.4) for y in (2.5, 6.5, 10.5, 14.5, 18.5)],
                             c.poly([(10, 5), (10, 19), (3, 19)]), c.path([(14, 5), (14, 19), (21, 19)], 1.6, closed=True))
    d["mixer-brush"] = lambda c: (c.line(11, 13, 20.5, 3.5, 2.2), c.poly([(3, 21), (4, 16), (8, 12.5), (11.5, 16), (8, 20)]),
                                  c.dot(17, 15, 1.5), c.dot(20, 19, 1.5), c.dot(15.5, 20.5, 1.2))
    d["modulate"] = lambda c: (sine(c, 2, 22, 8, 3, 3, 1.6), c.line(2, 17, 22, 17, 1.6), c.head(12, 13.5, 90, 3))
    d["modwheel"] = lambda c: (c.box(8, 2.5, 8, 19, 2, 3), c.line(9.5, 12, 14.5, 12, 3))
    d["mono"] = lambda c: c.ring(12, 12, 6.5, 2.4)
    d["more-h"] = lambda c: [c.dot(x, 12, 1.9) for x in (5.5, 12, 18.5)]
    d["more-v"] = lambda c: [c.dot(12, y, 1.9) for y in (5.5, 12, 18.5)]
    d["move"] = lambda c: (c.line(12, 5, 12, 19), c.line(5, 12, 19, 12), c.head(12, 2, -90), c.head(12, 22, 90),
                           c.head(2, 12, 180), c.head(22, 12, 0))
    d["mute"] = lambda c: (speaker(c), c.line(15.5, 9, 21, 15), c.line(21, 9, 15.5, 15))
    d["normals"] = lambda c: (c.line(3, 20, 21, 20), [(c.line(x, 20, x, top + 3, 1.8), c.head(x, top, -90, 3))
                                                      for x, top in ((6.5, 9), (12, 5), (17.5, 9))])
    d["opacity"] = lambda c: (c.ring(12, 12, 9), [c.rect(12 + 3 * (i % 2), 4 + 3 * i, 3, 3) for i in range(6)],
                              c.rect(12, 3, 1.5, 18))
    d["oscillator"] = lambda c: (c.ring(12, 12, 9), sine(c, 6.5, 17.5, 12, 3.5, 1, 1.8))
    d["palette"] = lambda c: (c.ring(12, 12, 9), c.dot(8, 9, 1.7), c.dot(12, 7, 1.7), c.dot(16, 9, 1.7),
                              c.dot(8, 14, 1.7), c.circle(15, 16, 2.5))
    d["pan"] = lambda c: (c.arc(12, 14, 8, 180, 360), c.line(12, 14, 16.5, 8.5), c.dot(12, 14, 2),
                          c.line(4, 19, 20, 19, 1.4))
    d["paste"] = lambda c: (c.box(5, 4.5, 14, 17, 2, 1.5), c.rect(8.5, 2, 7, 4.5, 1), c.line(8.5, 12, 15.5, 12, 1.6),
                            c.line(8.5, 16, 13.5, 16, 1.6))
    d["pause"] = lambda c: (c.rect(6, 5, 4, 14, 1), c.rect(14, 5, 4, 14, 1))
    d["pen"] = lambda c: (c.path([(12, 3), (18, 13), (14.5, 20), (9.5, 20), (6, 13)], 1.8, closed=True),
                          c.line(12, 3, 12, 11, 1.4), c.dot(12, 13, 1.6), c.line(9, 22, 15, 22, 1.6))
    d["pencil"] = lambda c: (c.path([(4, 20), (5, 15), (16, 4), (20, 8), (9, 19)], 1.8, closed=True),
                             c.line(13.5, 6.5, 17.5, 10.5, 1.6))
    d["piano"] = lambda c: (c.box(3, 4, 18, 16, 1.8, 1), c.line(9, 12, 9, 20, 1.4), c.line(15, 12, 15, 20, 1.4),
                            c.rect(7.3, 4, 3.4, 9), c.rect(13.3, 4, 3.4, 9))
    d["pin"] = lambda c: (c.circle(12, 8, 5.5), c.circle(12, 8, 2, hole=True), c.line(12, 13, 12, 21.5))
    d["pitchbend"] = lambda c: (c.line(3, 16, 8, 16),
                                c.curve(lambda t: (8 + 13 * t, 16 - 10 * math.sin(t * math.pi / 2)), 0, 1), c.dot(21, 6, 2))
    d["pivot"] = lambda c: (c.ring(12, 12, 4), c.dot(12, 12, 1.3), c.line(12, 3, 12, 6.5, 1.6),
                            c.line(12, 17.5, 12, 21, 1.6), c.line(3, 12, 6.5, 12, 1.6), c.line(17.5, 12, 21, 12, 1.6))
    d["pivot-rotate"] = lambda c: (c.arc(12, 12, 8, 200, 470), c.head(4.5, 9.3, 270, 3), c.dot(12, 12, 2.2))
    d["plane"] = lambda c: c.path([(2.5, 17), (8.5, 7), (21.5, 7), (15.5, 17)], closed=True)
    d["play"] = lambda c: c.poly([(7, 4), (20, 12), (7, 20)])
    d["plus"] = lambda c: (c.line(12, 5, 12, 19, 2.4), c.line(5, 12, 19, 12, 2.4))
    d["poly"] = lambda c: (c.path([(12 + 8.5 * math.cos(math.radians(30 + 60 * i)),
                                    12 + 8.5 * math.sin(math.radians(30 + 60 * i))) for i in range(6)], 1.6, closed=True),
                           [c.circle(12 + 8.5 * math.cos(math.radians(30 + 60 * i)),
                                     12 + 8.5 * math.sin(math.radians(30 + 60 * i)), 1.9) for i in range(6)])
    d["portamento"] = lambda c: (c.rect(2.5, 16, 5, 3), c.rect(16.5, 5, 5, 3), c.line(7.5, 17.5, 16.5, 6.5, 1.6))
    d["preset"] = lambda c: c.path([(6, 3), (18, 3), (18, 21), (12, 16), (6, 21)], closed=True)
    d["pressure"] = lambda c: (c.poly([(2, 19), (22, 8), (22, 19)]), c.line(2, 21, 22, 21, 1.2))
    d["record"] = lambda c: c.circle(12, 12, 7.5)
    d["redo"] = lambda c: (c.arc(11, 14, 7, 150, 330), c.head(19.5, 10, 40, 4))
    d["render"] = lambda c: (c.box(3, 5, 18, 14, 2, 1.5), c.star(12, 12, 5, 1.6, 4))
    d["rewind"] = lambda c: (c.poly([(21, 6), (12, 12), (21, 18)]), c.poly([(12, 6), (3, 12), (12, 18)]))
    d["ripple"] = lambda c: (c.circle(12, 12, 2.5), c.arc(12, 12, 6, -50, 50, 1.8), c.arc(12, 12, 6, 130, 230, 1.8),
                             c.arc(12, 12, 9.5, -45, 45, 1.8), c.arc(12, 12, 9.5, 135, 225, 1.8))
    d["rocket"] = lambda c: (c.path([(12, 2), (16, 8), (16, 16), (8, 16), (8, 8)], 1.8, closed=True),
                             c.poly([(8, 11), (4, 17.5), (8, 16)]), c.poly([(16, 11), (20, 17.5), (16, 16)]),
                             c.path([(10, 18.5), (12, 21.5), (14, 18.5)], 1.6), c.ring(12, 9, 1.6, 1.4))
    d["rotate"] = lambda c: (c.arc(12, 12, 8, -60, 210), c.head(12 + 8 * math.cos(math.radians(-60)) + 0.5,
                                                                12 + 8 * math.sin(math.radians(-60)) - 0.5, -150, 3.5))
    d["sample"] = lambda c: [c.line(3 + 2.5 * i, 12 - h, 3 + 2.5 * i, 12 + h, 1.5)
                             for i, h in enumerate((2, 5, 8, 4, 7, 3, 6, 2))]
    d["save"] = lambda c: (c.path([(3, 3), (17, 3), (21, 7), (21, 21), (3, 21)], closed=True),
                           c.box(7.5, 3, 8, 5, 1.6), c.box(7, 13, 10, 8, 1.6))
    d["scale"] = lambda c: (c.box(3, 12, 9, 9, 2), c.path([(13, 3), (21, 3), (21, 11)]), c.line(12, 12, 20.5, 3.5))
    d["scale-corners"] = lambda c: (c.box(5, 5, 14, 14, 1.4), c.rect(3, 3, 4, 4), c.rect(17, 3, 4, 4),
                                    c.rect(3, 17, 4, 4), c.rect(17, 17, 4, 4))
    d["search"] = magnifier
    d["select"] = lambda c: c.poly([(5, 3), (5, 19), (9, 15), (12, 21.5), (14.5, 20.5), (11.5, 14), (17, 14)])
    d["shaded"] = lambda c: (c.ring(12, 12, 9), c.poly([(12 + 9 * math.cos(math.radians(a)), 12 + 9 * math.sin(math.radians(a)))
                                                         for a in range(-60, 181, 15)] + [(12, 12)]))
    d["sharpen"] = lambda c: (c.path([(12, 3), (21, 20), (3, 20)], closed=True), c.poly([(12, 10), (16, 17.5), (8, 17.5)]))
    d["sidechain"] = lambda c: (sine(c, 2, 13, 7, 3, 1, 1.6), c.line(13, 7, 13, 17, 1.6), c.head(13, 20, 90, 3),
                                c.path([(15, 17), (19, 8), (22, 8)], 1.6))
    d["skip-back"] = lambda c: (c.line(5, 5, 5, 19, 2.4), c.poly([(19, 5), (8, 12), (19, 19)]))
    d["skip-fwd"] = lambda c: (c.line(19, 5, 19, 19, 2.4), c.poly([(5, 5), (16, 12), (5, 19)]))
    d["slip"] = lambda c: (c.box(7, 7, 10, 10, 1.8, 1), c.line(2, 12, 5, 12, 1.6), c.head(1.5, 12, 180, 2.5),
                           c.line(19, 12, 22, 12, 1.6), c.head(22.5, 12, 0, 2.5))
    d["smudge"] = lambda c: (stadium(c, 12, 6, 12, 13, 3.2), c.path([(7.5, 13), (6.5, 19), (12, 21.5), (17.5, 19), (16.5, 13)], 1.8))
    d["snap"] = lambda c: (c.arc(12, 12, 5.5, 0, 180, 3), c.line(6.5, 12, 6.5, 6, 3), c.line(17.5, 12, 17.5, 6, 3),
                           c.line(3, 21, 21, 21, 1.4), c.line(3, 3, 21, 3, 1.4))
    d["snap-grid"] = lambda c: ([c.dot(x, y, 1.2) for x in (4, 9, 14) for y in (4, 9, 14)],
                                c.arc(17, 16, 3.5, 0, 180, 2.4), c.line(13.5, 16, 13.5, 12, 2.4), c.line(20.5, 16, 20.5, 12, 2.4))
    d["snap-pos"] = lambda c: (c.line(12, 2, 12, 22, 1.4), c.line(2, 12, 22, 12, 1.4), c.box(8, 8, 8, 8, 1.8),
                               c.dot(12, 12, 1.6))
    d["snap-rot"] = lambda c: (c.arc(12, 12, 8, 180, 360), c.line(12, 12, 12, 4, 1.4), c.line(12, 12, 6.3, 6.3, 1.4),
                               c.line(12, 12, 17.7, 6.3, 1.4), c.line(3, 12, 21, 12, 1.6), c.dot(12, 12, 1.8))
    d["solo"] = lambda c: (c.ring(12, 12, 9), c.curve(lambda t: (12 + 3.5 * math.cos(math.pi * 1.5 * t + 0.3 * math.pi) *
                                                                 (1 if t < 0.5 else -1),
                                                                 7.5 + 9 * t), 0, 1, 1.8))
    d["speaker"] = speaker
    d["sphere"] = lambda c: (c.ring(12, 12, 9), c.oval(12, 12, 9, 3.2, 1.5))
    d["splice"] = lambda c: (sine(c, 2, 22, 12, 5, 2, 1.6), [c.line(12, y, 12, y + 2, 1.6) for y in (2, 6, 10, 14, 18)])
    d["spline"] = lambda c: (c.curve(lambda t: (3 + 18 * t, 16 - 10 * math.sin(math.pi * t) + 4 * t), 0, 1),
                             c.rect(1.5, 14.5, 3.5, 3.5), c.rect(19, 18.5, 3.5, 3.5), c.rect(10.2, 3.7, 3.5, 3.5),
                             c.line(5, 7.5, 19, 3, 1.2))
    d["sponge"] = lambda c: (c.rect(3, 6, 18, 12, 3), c.circle(8, 10, 1.5, hole=True), c.circle(14, 9, 1.2, hole=True),
                             c.circle(17, 14, 1.5, hole=True), c.circle(10.5, 14.5, 1.2, hole=True))
    d["stamp"] = lambda c: (c.rect(4, 16, 16, 3.5, 1), c.circle(12, 7, 4), c.line(12, 10, 12, 16, 3), c.line(6, 21.5, 18, 21.5, 1.4))
    d["star"] = lambda c: c.star(12, 12.8, 10, 4.2)
    d["star-outline"] = lambda c: c.star(12, 12.8, 9.5, 4.2, outline=True)
    d["stereo"] = lambda c: (c.ring(8.5, 12, 5.5, 1.8), c.ring(15.5, 12, 5.5, 1.8))
    d["stop"] = lambda c: c.rect(6, 6, 12, 12, 1.5)
    d["subdivide"] = lambda c: (c.box(3, 3, 18, 18, 2), c.line(12, 3, 12, 21, 1.4), c.line(3, 12, 21, 12, 1.4),
                                c.line(7.5, 3, 7.5, 12, 1), c.line(3, 7.5, 12, 7.5, 1))
    d["tablet-pen"] = lambda c: (c.box(2.5, 6, 14, 14, 1.8, 1.5), c.line(12, 16, 21, 3, 2.2), c.poly([(10, 19), (10.8, 15), (13.3, 16.8)]))
    d["tag"] = lambda c: (c.path([(3, 3), (12, 3), (21, 12), (12, 21), (3, 12)], closed=True), c.dot(7.5, 7.5, 1.6))
    d["tempo"] = lambda c: (c.ring(12, 13, 8), c.line(12, 13, 15.5, 9, 1.8), c.rect(10, 2, 4, 2.5, 0.8), c.dot(12, 13, 1.5))
    d["texture"] = lambda c: (c.box(3, 3, 18, 18, 1.6), [c.rect(3 + 6 * (i % 3), 3 + 6 * (i // 3), 6, 6)
                                                          for i in range(9) if i % 2 == 0])
    d["textured"] = lambda c: (c.ring(12, 12, 9), [c.dot(12 + 4.5 * x, 12 + 4.5 * y, 1.4)
                                                   for x in (-1, 0, 1) for y in (-1, 0, 1) if (x + y) % 2 == 0])
    d["timeline"] = lambda c: (c.line(2, 14, 22, 14, 1.8), [c.line(x, 14, x, 17.5, 1.4) for x in (4, 8, 12, 16, 20)],
                               c.poly([(8, 4), (14, 4), (11, 8)]), c.line(11, 7, 11, 21, 1.4))
    d["torus"] = lambda c: (c.oval(12, 12, 10, 6.5), c.oval(12, 11.5, 4, 1.8, 1.6))
    d["track-a"] = lambda c: (c.box(2.5, 6, 19, 12, 1.8, 1.5), [c.line(6 + 2.4 * i, 12 - h, 6 + 2.4 * i, 12 + h, 1.3)
                                                                for i, h in enumerate((1, 3, 2, 4, 1.5, 3, 1))])
    d["track-v"] = lambda c: (c.box(2.5, 6, 19, 12, 1.8, 1.5), [c.rect(5 + 3.5 * i, 8, 2, 1.8) for i in range(5)],
                              [c.rect(5 + 3.5 * i, 14.2, 2, 1.8) for i in range(5)])
    d["transition"] = lambda c: (c.box(2.5, 6, 11, 12, 1.8), c.rect(10.5, 5, 11, 14), c.line(9, 16, 17, 8, 1.2))
    d["trash"] = lambda c: (c.line(4, 6, 20, 6), c.box(9, 3, 6, 3, 1.6), c.path([(6, 6), (7, 21), (17, 21), (18, 6)]),
                            c.line(10, 10, 10, 17, 1.5), c.line(14, 10, 14, 17, 1.5))
    d["undo"] = lambda c: (c.arc(13, 14, 7, 210, 390), c.head(4.5, 10, 140, 4))
    d["ungroup"] = lambda c: (c.box(3, 3, 8, 8, 1.8, 1), c.box(13, 13, 8, 8, 1.8, 1), c.line(11.5, 11.5, 12.5, 12.5, 1.2))
    d["unlock"] = lambda c: (lock_body(c), c.arc(12, 8, 4, 180, 330), c.line(8, 8, 8, 11))
    d["uv"] = lambda c: (c.path([(3, 6), (3, 15), (5, 18), (8, 18), (10, 15), (10, 6)], 1.8),
                         c.path([(13, 6), (16.5, 18), (20, 6)], 1.8))
    d["vibrato"] = lambda c: sine(c, 2, 22, 12, 6, 3, 1.8, grow=True)
    d["view-bbox"] = lambda c: (dashed_box(c, 3, 3, 18, 18, 2.2, 1.8, 1.4), c.rect(8, 8, 8, 8, 1))
    d["view-lit"] = lambda c: (c.circle(12, 12, 4.5), [c.line(12 + 7 * math.cos(math.radians(a)), 12 + 7 * math.sin(math.radians(a)),
                                                               12 + 9.5 * math.cos(math.radians(a)), 12 + 9.5 * math.sin(math.radians(a)), 1.8)
                                                        for a in range(0, 360, 45)])
    d["view-render"] = lambda c: (c.circle(12, 12, 9), c.circle(9, 9, 2.5, hole=True))
    d["view-solid"] = lambda c: (c.circle(12, 12, 9), c.ellipse(12, 12, 9.5, 1.1, hole=True))
    d["view-tex"] = lambda c: (c.ring(12, 12, 9), [c.rect(12 + 3.2 * (x - 1), 12 + 3.2 * (y - 1), 3.2, 3.2)
                                                   for x in range(-1, 2) for y in range(-1, 2) if (x + y) % 2 == 0])
    d["view-wire"] = lambda c: (c.ring(12, 12, 9, 1.6), c.oval(12, 12, 9, 3.5, 1.2), c.oval(12, 12, 3.5, 9, 1.2))
    d["voice"] = lambda c: [c.line(3 + 3 * i, 12 - h, 3 + 3 * i, 12 + h, 2) for i, h in enumerate((1, 4, 7, 3, 6, 2, 1))]
    d["volume"] = lambda c: (speaker(c), c.arc(12, 12, 4.5, -45, 45, 1.8), c.arc(12, 12, 8.5, -50, 50, 1.8))
    d["wave-noise"] = lambda c: c.path([(2 + i * 1.25, 12 + (((i * 7919) % 13) - 6) * 1.2) for i in range(17)], 1.5)
    d["wave-saw"] = lambda c: c.path([(2, 18), (8.5, 6), (8.5, 18), (15, 6), (15, 18), (21.5, 6), (21.5, 18)], 1.8)
    d["wave-sine"] = lambda c: sine(c, 2, 22, 12, 6, 2)
    d["wave-square"] = lambda c: c.path([(2, 18), (2, 6), (8, 6), (8, 18), (14, 18), (14, 6), (20, 6), (20, 18), (22, 18)], 1.8)
    d["wave-tri"] = lambda c: c.path([(2, 18), (7, 6), (12, 18), (17, 6), (22, 18)], 1.8)
    d["wireframe"] = lambda c: (cube(c, 1.5), c.line(3.5, 17, 12, 11.5, 1), c.line(20.5, 17, 12, 11.5, 1))
    d["zoom-in"] = lambda c: (magnifier(c), c.line(10, 7, 10, 13, 1.8), c.line(7, 10, 13, 10, 1.8))
    d["zoom-out"] = lambda c: (magnifier(c), c.line(7, 10, 13, 10, 1.8))
    return d


def glyph_of(canvas):
    pen = TTGlyphPen(None)
    for contour in canvas.contours:
        start = next((i for i, p in enumerate(contour) if p[2]), None)
        if start is None:  # only off-curve points
            pen.qCurveTo(*[(x, y) for x, y, _ in contour], None)
            pen.closePath()
            continue
        pts = contour[start:] + contour[:start]
        pen.moveTo(pts[0][:2])
        pending = []
        for x, y, on in pts[1:]:
            if not on:
                pending.append((x, y))
            elif pending:
                pen.qCurveTo(*pending, (x, y))
                pending = []
            else:
                pen.lineTo((x, y))
        if pending:
            pen.qCurveTo(*pending, pts[0][:2])
        pen.closePath()
    return pen.glyph()


def build(out_path):
    drawings = draw_icons()
    unknown = set(drawings) - set(ICON_NAMES)
    if unknown:
        sys.exit(f"drawings for unknown icons: {sorted(unknown)}")

    glyphs = {}
    notdef = Canvas()
    notdef.box(5, 3, 14, 18, 1.5)
    glyphs[".notdef"] = glyph_of(notdef)
    for index, name in enumerate(ICON_NAMES):
        canvas = Canvas()
        if name in drawings:
            drawings[name](canvas)
        else:
            mark(canvas, index)
        glyphs[name] = glyph_of(canvas)

    order = [".notdef"] + ICON_NAMES
    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({FIRST_CODE_POINT + i: name for i, name in enumerate(ICON_NAMES)})
    fb.setupGlyf(glyphs)
    glyf = fb.font["glyf"]
    fb.setupHorizontalMetrics({name: (UNITS_PER_EM, getattr(glyf[name], "xMin", 0)) for name in order})
    fb.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    fb.setupNameTable({"familyName": "tavrin-icons", "styleName": "Regular",
                       "uniqueFontIdentifier": "orvaneui:tavrin-icons:0.6.2", "fullName": "tavrin-icons",
                       "psName": "tavrin-icons", "version": "Version 0.6.2"})
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=DESCENT, sTypoLineGap=0,
                usWinAscent=ASCENT, usWinDescent=-DESCENT, achVendID="ORVN")
    fb.setupPost()
    head = fb.font["head"]
    head.created = head.modified = FIXED_TIMESTAMP
    fb.font.recalcTimestamp = False
    fb.save(out_path)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build(sys.argv[1])
