"""A glyph's contours split into parts that can be filled one by one.

A glyph is filled by the non-zero rule over all its contours at once, but a
layer of an annotation is filled on its own. So a layer must hold every
contour that shapes its ink: the holes cut into it, and contours that run
with or against it. A part here is one contour with nothing around it (ink
starts inside it) together with everything nested in it up to the next such
contour; contours that cross each other always go together. Filling the parts
one by one then covers exactly what the whole glyph covers, and any set of
parts together does too.

`coverage` draws contours on a small sample grid, for checking a split
against its glyph.
"""

import itertools

import numpy as np

# Straight pieces per quadratic curve when contours are flattened.
CURVE_STEPS = 8


def polygons(outline):
    """The outline's contours as closed polygons: numpy arrays of (x, y)
    points, curves flattened. The points depend linearly on the outline's:
    outlines with the same flags give polygons of the same size, and mixing
    the outlines mixes the polygons alike."""
    out, start = [], 0
    for end in outline.end_pts:
        pts = outline.coords[start:end + 1]
        on = outline.flags[start:end + 1]
        start = end + 1
        out.append(np.array(_flattened(pts, on), dtype=float))
    return out


def _flattened(pts, on):
    n = len(pts)
    if n == 0:
        return []
    # Start on an on-curve point; a contour of off-curve points only starts
    # at the implied point between its first two.
    first = next((i for i in range(n) if on[i]), None)
    if first is None:
        (x0, y0), (x1, y1) = pts[0], pts[1 % n]
        pts, on, first = [((x0 + x1) / 2, (y0 + y1) / 2)] + list(pts), [1] + list(on), 0
        n += 1
    pts = pts[first:] + pts[:first]
    on = on[first:] + on[:first]
    out = [pts[0]]
    control = None
    for i in range(1, n + 1):
        p, is_on = pts[i % n], on[i % n]
        if control is None:
            if is_on:
                out.append(p)
            else:
                control = p
            continue
        end = p if is_on else ((control[0] + p[0]) / 2, (control[1] + p[1]) / 2)
        out.extend(_quadratic(out[-1], control, end))
        control = None if is_on else p
    return out


def _quadratic(a, c, b):
    pts = []
    for k in range(1, CURVE_STEPS + 1):
        t = k / CURVE_STEPS
        u = 1 - t
        pts.append((u * u * a[0] + 2 * u * t * c[0] + t * t * b[0],
                    u * u * a[1] + 2 * u * t * c[1] + t * t * b[1]))
    return pts


class _Edges:
    """All edges of a glyph's flattened contours, from a[k] to b[k], contour
    by contour; contour[k] is the contour of edge k."""

    def __init__(self, polys):
        self.sizes = [len(p) for p in polys]
        used = [p for p in polys if len(p)]
        self.a = np.concatenate(used) if used else np.zeros((0, 2))
        self.b = (np.concatenate([np.roll(p, -1, axis=0) for p in used])
                  if used else np.zeros((0, 2)))
        self.contour = np.repeat(np.arange(len(polys)), self.sizes)

    def crossing_pairs(self):
        """(i, j) for every two contours that cross or touch."""
        low = np.minimum(self.a, self.b)
        high = np.maximum(self.a, self.b)
        spans = np.cumsum([0] + self.sizes)
        boxes = [(low[s:e].min(axis=0), high[s:e].max(axis=0)) if e > s
                 else None for s, e in zip(spans, spans[1:])]
        # The same bounds as plain numbers, for a quick look at each pair.
        plain = [None if box is None else (*box[0].tolist(), *box[1].tolist())
                 for box in boxes]
        pairs = []
        for i, j in itertools.combinations(range(len(self.sizes)), 2):
            p, q = plain[i], plain[j]
            if p is None or q is None or p[2] < q[0] or q[2] < p[0] \
                    or p[3] < q[1] or q[3] < p[1]:
                continue
            # Only edges that reach into the other contour's bounds can meet it.
            near_i = np.arange(spans[i], spans[i + 1])
            near_i = near_i[np.all((high[near_i] >= boxes[j][0])
                                   & (low[near_i] <= boxes[j][1]), axis=1)]
            if not len(near_i):
                continue
            near_j = np.arange(spans[j], spans[j + 1])
            near_j = near_j[np.all((high[near_j] >= boxes[i][0])
                                   & (low[near_j] <= boxes[i][1]), axis=1)]
            if not len(near_j):
                continue
            a, b = self.a[near_i, None, :], self.b[near_i, None, :]
            c, d = self.a[None, near_j, :], self.b[None, near_j, :]
            d1, d2 = _orient(a, b, c), _orient(a, b, d)
            d3, d4 = _orient(c, d, a), _orient(c, d, b)
            if np.any((d1 * d2 <= 0) & (d3 * d4 <= 0) & ((d1 != 0) | (d2 != 0))):
                pairs.append((i, j))
        return pairs

    def windings(self, points):
        """The winding number of every contour around every point: an array
        of points × contours."""
        count = len(self.sizes)
        out = np.zeros((len(points), count), dtype=np.int64)
        if not len(points) or not len(self.a):
            return out
        p = np.asarray(points, dtype=float)
        px, py = p[:, 0:1], p[:, 1:2]
        a, b = self.a[None, :, :], self.b[None, :, :]
        side = ((b[..., 0] - a[..., 0]) * (py - a[..., 1])
                - (px - a[..., 0]) * (b[..., 1] - a[..., 1]))
        up = (a[..., 1] <= py) & (b[..., 1] > py) & (side > 0)
        down = (a[..., 1] > py) & (b[..., 1] <= py) & (side < 0)
        step = up.astype(np.int64) - down.astype(np.int64)
        for k in range(len(points)):
            out[k] = np.bincount(self.contour, weights=step[k],
                                 minlength=count).astype(np.int64)
        return out

    def probe(self, contour):
        """A point on a contour: the middle of its longest edge."""
        start = sum(self.sizes[:contour])
        a = self.a[start:start + self.sizes[contour]]
        b = self.b[start:start + self.sizes[contour]]
        longest = int(np.argmax(np.hypot(*(b - a).T)))
        return tuple((a[longest] + b[longest]) / 2)


def _orient(o, s, t):
    return ((s[..., 0] - o[..., 0]) * (t[..., 1] - o[..., 1])
            - (s[..., 1] - o[..., 1]) * (t[..., 0] - o[..., 0]))


def _groups(count, pairs):
    """Indices 0..count-1 joined along the given pairs, each group ascending,
    groups in order of their first index."""
    parent = list(range(count))

    def root(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    for i, j in pairs:
        parent[root(j)] = root(i)
    groups = {}
    for i in range(count):
        groups.setdefault(root(i), []).append(i)
    return list(groups.values())


def partition(polys):
    """A glyph's contours (as polygons) grouped into parts: lists of contour
    indices, ascending; parts in order of their first contour."""
    count = len(polys)
    edges = _Edges(polys)
    # Contours that cross or touch make one unit; contours without area (no
    # ink of their own) go with the first unit.
    flat = [i for i in range(count) if len(polys[i]) < 3]
    units = [u for u in _groups(count, edges.crossing_pairs())
             if u[0] not in flat]
    # Units do not cross, so a unit lies in another when a point on it is
    # inside one of the other's contours; the windings of all other units'
    # contours around that point add up to the depth of the non-zero fill
    # just outside it.
    windings = edges.windings([edges.probe(u[0]) for u in units])
    containers, around = [], []
    for k in range(len(units)):
        inside = [m for m, unit in enumerate(units)
                  if m != k and windings[k, unit].any()]
        containers.append(inside)
        around.append(sum(int(windings[k, units[m]].sum()) for m in inside))
    depth = [len(c) for c in containers]
    # A unit with no ink around it starts a part; any other joins the part
    # of its nearest container.
    owner = {}
    for k in sorted(range(len(units)), key=lambda k: depth[k]):
        if around[k] == 0 or not containers[k]:
            owner[k] = k
        else:
            owner[k] = owner[max(containers[k], key=lambda m: depth[m])]
    if not units:
        return [list(range(count))] if count else []
    pairs = [(units[owner[k]][0], i) for k, unit in enumerate(units)
             for i in unit]
    pairs += [(units[0][0], i) for i in flat]
    return _groups(count, pairs)


def joined(partitions):
    """The finest grouping that each of the given partitions refines: parts
    that share a contour in any of them become one."""
    count = 1 + max((i for p in partitions for part in p for i in part),
                    default=-1)
    return _groups(count, ((part[0], i) for p in partitions for part in p
                           for i in part[1:]))


def coverage(polys, box, size=64, samples=4):
    """The polygons filled together by the non-zero rule on a size × size
    pixel grid over box (x0, y0, x1, y1), samples × samples points a pixel:
    a boolean array of the sample points, row 0 at the top."""
    grid = size * samples
    x0, y0, x1, y1 = box
    span = max(x1 - x0, y1 - y0) or 1.0
    scale = grid / span
    diff = np.zeros((grid, grid + 1), dtype=np.int32)
    centres = np.arange(grid) + 0.5
    for poly in polys:
        if len(poly) < 2:
            continue
        a, b = poly, np.roll(poly, -1, axis=0)
        ax, bx = (a[:, 0] - x0) * scale, (b[:, 0] - x0) * scale
        ay, by = (y1 - a[:, 1]) * scale, (y1 - b[:, 1]) * scale
        low, high = np.minimum(ay, by), np.maximum(ay, by)
        rows, edges = np.nonzero((low[None, :] <= centres[:, None])
                                 & (centres[:, None] < high[None, :]))
        if not len(rows):
            continue
        t = (centres[rows] - ay[edges]) / (by[edges] - ay[edges])
        x = ax[edges] + t * (bx[edges] - ax[edges])
        column = np.clip(np.ceil(x - 0.5), 0, grid).astype(np.int64)
        direction = np.where(by[edges] > ay[edges], 1, -1).astype(np.int32)
        np.add.at(diff, (rows, column), direction)
    return np.cumsum(diff, axis=1)[:, :grid] != 0


def bounds(polys):
    points = np.concatenate([p for p in polys if len(p)])
    return (*points.min(axis=0), *points.max(axis=0))


def mismatch(outline, layers, size=64):
    """How far filling the layers (lists of contour indices) one by one falls
    short of the glyph filled whole, on a size-pixel grid: (share of the
    glyph's and the layers' ink that only one of them has, share of the
    glyph's ink that some layer adds outside the glyph)."""
    polys = polygons(outline)
    box = bounds(polys)
    whole = coverage(polys, box, size)
    union = np.zeros_like(whole)
    outside = np.zeros_like(whole)
    for layer in layers:
        ink = coverage([polys[i] for i in layer], box, size)
        union |= ink
        outside |= ink & ~whole
    ink = max(int(whole.sum()), 1)
    return (int((union ^ whole).sum()) / max(int((union | whole).sum()), 1),
            int(outside.sum()) / ink)
