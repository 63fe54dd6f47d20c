"""Span filling on an 8-bit palette canvas.

Every shape is drawn row by row as slices of the canvas's bytearray, copied from a full-width
row of its paint, so a shape costs one slice copy per row however wide it is. A paint is a
solid colour or a periodic pattern (stripes, checks, dots) given as a list of full-width rows.
"""

import math


class Paint:
    """Full-width rows repeating every len(rows) canvas rows; row y of the canvas uses rows[y % n]."""

    def __init__(self, rows):
        self.rows = rows

    def row(self, y):
        return self.rows[y % len(self.rows)]


class Canvas:
    def __init__(self, width, height, colour=0):
        self.width = width
        self.height = height
        self.pixels = bytearray([colour]) * (width * height)
        # Spans are cut to this rectangle (x0, y0, x1, y1).
        self.clip = (0, 0, width, height)
        self._solids = {}

    # Paints

    def solid(self, colour):
        paint = self._solids.get(colour)
        if paint is None:
            paint = self._solids[colour] = Paint([bytes([colour]) * self.width])
        return paint

    def stripes(self, colours, width, direction):
        """Bands of `width` pixels cycling through `colours`: "rows", "columns", "diagonal" or "anti"."""
        count = len(colours)
        period = width * count
        if direction == "rows":
            return Paint([bytes([colours[(y // width) % count]]) * self.width for y in range(period)])
        base = bytes(colours[(x // width) % count] for x in range(self.width + period))
        if direction == "columns":
            return Paint([base[: self.width]])
        step = 1 if direction == "diagonal" else -1
        return Paint([base[(step * y) % period :][: self.width] for y in range(period)])

    def checks(self, colour_a, colour_b, size):
        row_a = bytes(colour_a if (x // size) % 2 == 0 else colour_b for x in range(self.width))
        row_b = bytes(colour_b if (x // size) % 2 == 0 else colour_a for x in range(self.width))
        return Paint([row_a] * size + [row_b] * size)

    def dots(self, ground, dot, spacing, size):
        blank = bytes([ground]) * self.width
        dotted = bytes(dot if x % spacing < size else ground for x in range(self.width))
        return Paint([dotted] * size + [blank] * (spacing - size))

    # Spans

    def span(self, y, x0, x1, paint):
        left, top, right, bottom = self.clip
        if y < top or y >= bottom:
            return
        x0 = max(left, int(x0))
        x1 = min(right, int(x1))
        if x1 > x0:
            start = y * self.width
            self.pixels[start + x0 : start + x1] = paint.row(y)[x0:x1]

    def rect(self, x0, y0, x1, y1, paint):
        for y in range(max(0, int(y0)), min(self.height, int(y1))):
            self.span(y, x0, x1, paint)

    def frame(self, x0, y0, x1, y1, thickness, paint):
        self.rect(x0, y0, x1, y0 + thickness, paint)
        self.rect(x0, y1 - thickness, x1, y1, paint)
        self.rect(x0, y0, x0 + thickness, y1, paint)
        self.rect(x1 - thickness, y0, x1, y1, paint)

    def ellipse(self, cx, cy, rx, ry, paint):
        if rx <= 0 or ry <= 0:
            return
        for y in range(max(0, int(cy - ry)), min(self.height, int(cy + ry) + 1)):
            dy = (y + 0.5 - cy) / ry
            if abs(dy) <= 1:
                dx = rx * math.sqrt(1 - dy * dy)
                self.span(y, round(cx - dx), round(cx + dx), paint)

    def polygon(self, points, paint):
        """Fills a closed polygon by the even-odd rule (stars and other concave outlines work)."""
        ys = [p[1] for p in points]
        edges = list(zip(points, points[1:] + points[:1]))
        for y in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
            sample = y + 0.5
            crossings = []
            for (xa, ya), (xb, yb) in edges:
                if (ya <= sample < yb) or (yb <= sample < ya):
                    crossings.append(xa + (sample - ya) * (xb - xa) / (yb - ya))
            crossings.sort()
            for i in range(0, len(crossings) - 1, 2):
                self.span(y, round(crossings[i]), round(crossings[i + 1]), paint)

    def coverage(self, x, y, width, height, coverage, table):
        """Copies a coverage bitmap, mapped to palette indexes through `table`, at (x, y)."""
        mapped = bytes(coverage).translate(table)
        for row in range(height):
            ty = y + row
            if 0 <= ty < self.height:
                x0 = max(0, x)
                x1 = min(self.width, x + width)
                if x1 > x0:
                    start = row * width
                    self.pixels[ty * self.width + x0 : ty * self.width + x1] = mapped[start + x0 - x : start + x1 - x]

    def blit(self, other, x, y):
        """Copies another canvas of the same palette with its top-left corner at (x, y)."""
        for row in range(other.height):
            start = (y + row) * self.width + x
            self.pixels[start : start + other.width] = other.pixels[row * other.width : (row + 1) * other.width]


def regular_polygon(cx, cy, radius, sides, rotation):
    return [
        (cx + radius * math.cos(rotation + 2 * math.pi * k / sides), cy + radius * math.sin(rotation + 2 * math.pi * k / sides))
        for k in range(sides)
    ]


def star(cx, cy, outer, inner, points, rotation):
    result = []
    for k in range(points * 2):
        radius = outer if k % 2 == 0 else inner
        angle = rotation + math.pi * k / points
        result.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return result


def rotated_rect(cx, cy, half_w, half_h, angle):
    c, s = math.cos(angle), math.sin(angle)
    corners = [(-half_w, -half_h), (half_w, -half_h), (half_w, half_h), (-half_w, half_h)]
    return [(cx + x * c - y * s, cy + x * s + y * c) for x, y in corners]


def grown(points, by):
    """The polygon pushed out from its centre by about `by` pixels (for outlines)."""
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    result = []
    for x, y in points:
        dx, dy = x - cx, y - cy
        length = math.hypot(dx, dy) or 1.0
        result.append((x + dx / length * by, y + dy / length * by))
    return result
