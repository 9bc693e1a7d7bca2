"""Hand-drawn outlines of the fixture symbols.

Every shape is a function of the stroke thickness, so the ultralight, regular
and black masters have the same points in the same order. Coordinates are font
units at the small scale, y up, baseline 0, cap height 1443. Outer contours run
clockwise, holes counter-clockwise (non-zero fill).
"""

import math

MID_Y = 721.5
STROKE = {"ultralight": 48.0, "regular": 140.0, "black": 270.0}


def _circle(pen, cx, cy, r, clockwise=True):
    # Eight quadratic arcs with explicit on-curve points.
    step = -math.pi / 4 if clockwise else math.pi / 4
    off_r = r / math.cos(math.pi / 8)
    pen.moveTo((cx + r, cy))
    for k in range(8):
        a_off = (k + 0.5) * step
        a_on = (k + 1) * step
        off = (cx + off_r * math.cos(a_off), cy + off_r * math.sin(a_off))
        on = (cx + r * math.cos(a_on), cy + r * math.sin(a_on))
        if k == 7:
            on = (cx + r, cy)
        pen.qCurveTo(off, on)
    pen.closePath()


def _polygon(pen, points, clockwise=True):
    pts = list(points)
    if _signed_area(pts) > 0 and clockwise or _signed_area(pts) < 0 and not clockwise:
        pts.reverse()
    pen.moveTo(pts[0])
    for p in pts[1:]:
        pen.lineTo(p)
    pen.closePath()


def _signed_area(pts):
    a = 0.0
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        a += x0 * y1 - x1 * y0
    return a / 2


def _rect(pen, x0, y0, x1, y1, clockwise=True):
    _polygon(pen, [(x0, y0), (x0, y1), (x1, y1), (x1, y0)], clockwise)


def _bar(pen, p0, p1, width):
    """A straight bar of the given width from p0 to p1 (clockwise)."""
    (x0, y0), (x1, y1) = p0, p1
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / length * width / 2, (x1 - x0) / length * width / 2
    _polygon(pen, [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny),
                   (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])


def _radius(t):
    return 690.0 + t * 0.25


def circle(t):
    def draw(pen):
        r = _radius(t)
        _circle(pen, r, MID_Y, r)
        _circle(pen, r, MID_Y, r - t, clockwise=False)
    return draw


def circle_fill(t):
    def draw(pen):
        r = _radius(t)
        _circle(pen, r, MID_Y, r)
    return draw


def square(t):
    def draw(pen):
        h = _radius(t) * 0.92
        _rect(pen, 0, MID_Y - h, 2 * h, MID_Y + h)
        _rect(pen, t, MID_Y - h + t, 2 * h - t, MID_Y + h - t, clockwise=False)
    return draw


def square_fill(t):
    def draw(pen):
        h = _radius(t) * 0.92
        _rect(pen, 0, MID_Y - h, 2 * h, MID_Y + h)
    return draw


def _plus_points(cx, cy, arm, t):
    a, w = arm, t / 2
    return [(cx - w, cy + a), (cx + w, cy + a), (cx + w, cy + w),
            (cx + a, cy + w), (cx + a, cy - w), (cx + w, cy - w),
            (cx + w, cy - a), (cx - w, cy - a), (cx - w, cy - w),
            (cx - a, cy - w), (cx - a, cy + w), (cx - w, cy + w)]


def plus(t):
    def draw(pen):
        arm = 620.0 + t * 0.2
        _polygon(pen, _plus_points(arm, MID_Y, arm, t))
    return draw


def xmark(t):
    def draw(pen):
        d = 560.0
        _bar(pen, (0, MID_Y - d), (2 * d, MID_Y + d), t)
        _bar(pen, (0, MID_Y + d), (2 * d, MID_Y - d), t)
    return draw


def magnifyingglass(t):
    def draw(pen):
        r = 470.0 + t * 0.25
        cx, cy = r, MID_Y + 250
        _circle(pen, cx, cy, r)
        _circle(pen, cx, cy, r - t, clockwise=False)
        k = math.sqrt(0.5)
        start = (cx + (r - t / 2) * k, cy - (r - t / 2) * k)
        _bar(pen, start, (start[0] + 520, start[1] - 520), t * 1.2)
    return draw


def trash(t):
    def draw(pen):
        w = 1100.0
        _rect(pen, 80, 0, w - 80, 1150)
        _rect(pen, 80 + t, t, w - 80 - t, 1150 - t, clockwise=False)
        _rect(pen, 0, 1200, w, 1200 + t)
        _rect(pen, 380, 1200 + t, 720, 1300 + t)
    return draw


def trash_fill(t):
    def draw(pen):
        w = 1100.0
        _rect(pen, 80, 0, w - 80, 1150)
        _rect(pen, 0, 1200, w, 1200 + t)
        _rect(pen, 380, 1200 + t, 720, 1300 + t)
    return draw


def arrow_right(t):
    def draw(pen):
        w = t / 2
        _polygon(pen, [(0, MID_Y + w), (900, MID_Y + w), (560, MID_Y + 340),
                       (560 + t, MID_Y + 340 + t * 0.2), (1200, MID_Y),
                       (560 + t, MID_Y - 340 - t * 0.2), (560, MID_Y - 340),
                       (900, MID_Y - w), (0, MID_Y - w)])
    return draw


def bubble_left(t, mirrored=False):
    def draw(pen):
        outer = [(0, 200), (250, 420), (250, 1300), (1350, 1300), (1350, 420)]
        inner = [(250 - t * 0.8, 200 + t * 0.6), (250 + t, 420 + t),
                 (250 + t, 1300 - t), (1350 - t, 1300 - t), (1350 - t, 420 + t)]
        if mirrored:
            outer = [(1350 - x, y) for x, y in outer]
            inner = [(1350 - x, y) for x, y in inner]
        _polygon(pen, outer)
        _polygon(pen, inner, clockwise=False)
    return draw


def character(t):
    """A letter-like mark: two stems and a bar."""
    def draw(pen):
        _rect(pen, 0, 0, t, 1443)
        _rect(pen, 900, 0, 900 + t, 1443)
        _rect(pen, t, 650, 900, 650 + t)
    return draw


def character_ar(t):
    """The same mark for another script: a bowl and a dot."""
    def draw(pen):
        _circle(pen, 520, 520, 520)
        _circle(pen, 520, 520, 520 - t, clockwise=False)
        _circle(pen, 520, 1250, 90 + t * 0.3)
    return draw


def lock(t):
    def draw(pen):
        _rect(pen, 0, 0, 1100, 800)
        _rect(pen, 250, 800, 250 + t, 1250)
        _rect(pen, 850 - t, 800, 850, 1250)
        _rect(pen, 250, 1250, 850, 1250 + t)
    return draw


def eye(t):
    def draw(pen):
        _polygon(pen, [(0, MID_Y), (700, MID_Y + 500), (1400, MID_Y),
                       (700, MID_Y - 500)])
        _polygon(pen, [(t * 1.5, MID_Y), (700, MID_Y + 500 - t),
                       (1400 - t * 1.5, MID_Y), (700, MID_Y - 500 + t)],
                 clockwise=False)
        _circle(pen, 700, MID_Y, 180 + t * 0.3)
    return draw


def heart(t):
    def draw(pen):
        _polygon(pen, [(650, 0), (0, 800), (150, 1300), (650, 1100),
                       (1150, 1300), (1300, 800)])
        _polygon(pen, [(650, t * 1.4), (t * 1.2, 800), (150 + t * 0.5, 1300 - t),
                       (650, 1100 - t), (1150 - t * 0.5, 1300 - t),
                       (1300 - t * 1.2, 800)], clockwise=False)
    return draw


def sparkle(t):
    def draw(pen):
        c, a, w = 700.0, 700.0, 80.0 + t
        _polygon(pen, [(c, MID_Y + a), (c + w, MID_Y + w), (c + a, MID_Y),
                       (c + w, MID_Y - w), (c, MID_Y - a), (c - w, MID_Y - w),
                       (c - a, MID_Y), (c - w, MID_Y + w)])
    return draw


def badge_plus(t, composite=False):
    """A filled disc with a plus cut out; the composite form adds the eraser
    ring that clears the space around the badge inside a badged symbol."""
    def draw(pen):
        r = 420.0
        cx, cy = r + (120 if composite else 0), r + 120
        if composite:
            _circle(pen, cx, cy, r + 120)
            _circle(pen, cx, cy, r + 40, clockwise=False)
        _circle(pen, cx, cy, r)
        _polygon(pen, _plus_points(cx, cy, 240, t), clockwise=False)
    return draw


def letter_a(t):
    def draw(pen):
        _polygon(pen, [(0, 0), (t * 1.3, 0), (560, 1443 - t * 1.6),
                       (1120 - t * 1.3, 0), (1120, 0), (560 + t * 0.6, 1443),
                       (560 - t * 0.6, 1443)])
        _rect(pen, 260, 430, 860, 430 + t)
    return draw


def placeholder(t):
    def draw(pen):
        _rect(pen, 0, 0, 1300, 1443)
        _rect(pen, t, t, 1300 - t, 1443 - t, clockwise=False)
        _bar(pen, (t, t), (1300 - t, 1443 - t), t)
    return draw


def plus_circle(t):
    """circle with plus scaled by 0.6 about the circle's centre, as the
    composition table describes it."""
    def draw(pen):
        circle(t)(pen)
        r = _radius(t)
        arm = 620.0 + t * 0.2
        pts = _plus_points(arm, MID_Y, arm, t)
        s = 0.6
        _polygon(pen, [(s * x + (1 - s) * r, s * y + (1 - s) * MID_Y)
                       for x, y in pts])
    return draw
