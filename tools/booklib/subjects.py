"""The pictures that say each page's words: the page's subject (character, animal, object or action).

A subject is named in the book (content/book/subjects.json) and drawn from the colour emoji
font. One subject picture serves three places: the middle of the printable page, the content
that stands on the page in an AR lesson and the answer pictures of its quizzes. A subject is
either a list of emoji, the first the main figure and the others smaller companions, or a
group of people standing side by side:

    {"group": ["🧔‍♂️", "👩", "👦"], "mark": 2}

Where the font has no picture of a thing, a subject draws it from shapes, over up to three
emoji laid out as in the list form (coordinates are fractions of the square):

    {"figures": ["😐"], "shapes": [{"disc": [0.37, 0.45, 0.1], "colour": "#111111"}]}
    shapes: {"disc": [cx, cy, r]}, {"star": [cx, cy, outer, inner, points]},
            {"polygon": [[x, y], ...]}, each with "colour": "#rrggbb" and, for a dark rim, "outline": true

Children (boy, girl, child, baby) stand shorter than the grown-ups, so a family reads as one.
"mark" names the person the word means: drawn a little larger, in front of a blue sunburst with
an arrow pointing at them, while the others fade, so that "the son" and "the father" differ
at a glance although both show the same family. A group without "mark" is everyone at once
("the family", "the twins").

    picture = subjects.subject_rgba(["👦", "👨"])      # SUBJECT_SIZE square, RGBA bytes
    png_bytes = subjects.encode(picture)
"""

import json
import math
from pathlib import Path

from PIL import Image, ImageChops

from . import fonts, png, raster

CATALOGUE_FILE = "subjects.json"
EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
# The colour font holds one bitmap strike; this size selects it.
EMOJI_STRIKE = 109
SUBJECT_SIZE = 256
# Where the figures of a subject stand in its square: (centre x, centre y, size) as fractions.
LAYOUTS = {
    1: [(0.5, 0.5, 0.94)],
    2: [(0.42, 0.42, 0.78), (0.74, 0.74, 0.48)],
    3: [(0.5, 0.36, 0.64), (0.25, 0.74, 0.46), (0.75, 0.74, 0.46)],
}
# A group holds two to five people; children among them stand this much shorter.
GROUP_SIZES = range(2, 6)
CHILD_FIGURES = {0x1F466, 0x1F467, 0x1F9D2, 0x1F476}
CHILD_SCALE = 0.72
MARK_SCALE = 1.3
BESIDE_SCALE = 0.85
# The mark: a blue sunburst behind the meant person (the faces are yellow) and a red arrow
# above, both outlined dark.
HALO = (120, 200, 255)
HALO_RAY = (60, 150, 240)
HALO_RIM = (20, 80, 190)
ARROW = (225, 35, 45)
OUTLINE = (60, 30, 20)
# The others fade this far towards white, so that the meant person stands out.
FADE = 0.55
# Joiners, presentation selectors and tag characters shape a sequence but draw nothing alone.
_INVISIBLE = {0x200D, 0xFE0F, 0xFE0E} | set(range(0xE0020, 0xE0080))


class SubjectError(ValueError):
    """The subject catalogue does not load or names a figure the font cannot draw."""


def load_catalogue(book_folder):
    """name -> list of emoji texts; raises SubjectError listing every problem."""
    path = Path(book_folder) / CATALOGUE_FILE
    try:
        data = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError, json.JSONDecodeError) as error:
        raise SubjectError(f"{path.name}: does not load ({error})") from error
    if not isinstance(data, dict) or not data:
        raise SubjectError(f"{path.name}: must be an object of subject names")
    problems = []
    for name, entry in data.items():
        if not name or not all(c.isalnum() or c == "_" for c in name):
            problems.append(f"{path.name}: subject name {name!r} must be letters, digits and '_'")
        problems.extend(f"{path.name}: subject {name!r} {problem}" for problem in _entry_problems(entry))
    if problems:
        raise SubjectError("\n".join(problems))
    return data


SHAPE_KINDS = {"disc": 3, "star": 5, "polygon": None}


def _shape_problems(shape):
    kinds = [kind for kind in SHAPE_KINDS if isinstance(shape, dict) and kind in shape]
    if len(kinds) != 1 or set(shape) - {kinds[0], "colour", "outline"}:
        return [f"shape {shape!r} must be one of {sorted(SHAPE_KINDS)} with a \"colour\""]
    kind, value = kinds[0], shape[kinds[0]]
    colour = shape.get("colour")
    if not (isinstance(colour, str) and len(colour) == 7 and colour[0] == "#"
            and all(c in "0123456789abcdefABCDEF" for c in colour[1:])):
        return [f"shape {kind} needs a \"colour\" as #rrggbb"]

    def number(v):
        return isinstance(v, (int, float)) and not isinstance(v, bool)

    if kind == "polygon":
        ok = isinstance(value, list) and len(value) >= 3 and all(
            isinstance(point, list) and len(point) == 2 and all(number(v) for v in point) for point in value)
    else:
        ok = isinstance(value, list) and len(value) == SHAPE_KINDS[kind] and all(number(v) for v in value)
    return [] if ok else [f"shape {kind} has the wrong numbers: {value!r}"]


def _entry_problems(entry):
    def emoji_list(value, counts):
        return isinstance(value, list) and len(value) in counts and all(isinstance(f, str) and f for f in value)

    if isinstance(entry, dict) and "group" in entry:
        group = entry.get("group")
        if set(entry) - {"group", "mark"} or not emoji_list(group, GROUP_SIZES):
            return [f"must be {{\"group\": [{GROUP_SIZES.start} to {GROUP_SIZES.stop - 1} emoji], \"mark\": index}}"]
        mark = entry.get("mark")
        if mark is not None and (isinstance(mark, bool) or not isinstance(mark, int) or not 0 <= mark < len(group)):
            return [f"marks person {mark!r}, not one of its {len(group)}"]
        return []
    if isinstance(entry, dict):
        shapes = entry.get("shapes")
        if set(entry) - {"figures", "shapes"} or not emoji_list(entry.get("figures", []), range(0, len(LAYOUTS) + 1)) \
                or not isinstance(shapes, list) or not shapes:
            return [f"must be a group or {{\"figures\": [up to {len(LAYOUTS)} emoji], \"shapes\": [...]}}"]
        return [problem for shape in shapes for problem in _shape_problems(shape)]
    if not emoji_list(entry, range(1, len(LAYOUTS) + 1)):
        return [f"needs one to {len(LAYOUTS)} emoji"]
    return []


def figures(entry):
    """Every emoji a catalogue entry draws."""
    if isinstance(entry, dict):
        return list(entry["group"]) if "group" in entry else list(entry.get("figures", []))
    return list(entry)


def recipe(entry):
    """A catalogue entry as one hashable value: equal for entries that draw the same picture."""
    return json.dumps(entry, sort_keys=True, ensure_ascii=False)


def missing_glyphs(entry):
    """The code points of the entry's figures that the emoji font does not provide."""
    library = fonts.library()
    font = library.font(EMOJI_FONT, EMOJI_STRIKE)
    return [f"U+{ord(c):04X}" for figure in figures(entry) for c in figure
            if ord(c) not in _INVISIBLE and not library.has_glyph(font, c)]


def _figure_layer(rgba, width, height, size, fade):
    """The emoji's bitmap premultiplied and bilinearly resampled so its longer side is `size`
    pixels, faded `fade` of the way towards white: (width, height, RGBa image)."""
    scale = size / max(width, height)
    out_w, out_h = max(1, round(width * scale)), max(1, round(height * scale))
    # Resampled premultiplied, so that clear pixels lend no colour to the figure's edge.
    layer = Image.frombytes("RGBA", (width, height), bytes(rgba)).convert("RGBa")
    layer = layer.resize((out_w, out_h), Image.Resampling.BILINEAR)
    if fade:
        # Premultiplied white is the alpha itself.
        alpha = layer.getchannel("a")
        white = Image.merge("RGBa", (alpha, alpha, alpha, alpha))
        layer = Image.blend(layer, white, fade)
    return out_w, out_h, layer


def _draw_figure(canvas, figure, cx, cy, pixels, fade=0.0):
    """Lays one emoji, `pixels` on its longer side and centred at (cx, cy), over the premultiplied canvas."""
    library = fonts.library()
    font = library.font(EMOJI_FONT, EMOJI_STRIKE)
    size = SUBJECT_SIZE
    width, height, rgba = library.render_colour(figure, font)
    w, h, layer = _figure_layer(rgba, width, height, round(pixels), fade)
    left = round(cx - w / 2)
    top = round(cy - h / 2)
    box = (max(0, left), max(0, top), min(size, left + w), min(size, top + h))
    if box[2] <= box[0] or box[3] <= box[1]:
        return
    _over(canvas, layer.crop((box[0] - left, box[1] - top, box[2] - left, box[3] - top)), box)


def _over(canvas, layer, box):
    """Lays the premultiplied `layer` over the premultiplied canvas within box (x0, y0, x1, y1):
    the layer plus what shows through it, channel by channel."""
    size = SUBJECT_SIZE
    target = Image.frombytes("RGBa", (size, size), bytes(canvas))
    under = target.crop(box)
    keep = ImageChops.invert(layer.getchannel("a"))
    shown = Image.merge("RGBa", [ImageChops.multiply(channel, keep) for channel in under.split()])
    target.paste(ImageChops.add(layer, shown), box)
    canvas[:] = target.tobytes()


def _fill(canvas, colour, draw, box, supersample=4):
    """Lays `colour` over the canvas where the shapes `draw` fills (on a raster.Canvas scaled by
    `supersample`) cover it, within box (x0, y0, x1, y1): smooth edges without a vector library."""
    size = SUBJECT_SIZE
    x0, y0 = max(0, int(box[0])), max(0, int(box[1]))
    x1, y1 = min(size, int(math.ceil(box[2]))), min(size, int(math.ceil(box[3])))
    if x1 <= x0 or y1 <= y0:
        return
    n = supersample
    mask = raster.Canvas((x1 - x0) * n, (y1 - y0) * n, 0)
    draw(mask, lambda x, y: ((x - x0) * n, (y - y0) * n), n)
    # Each pixel's share of its n x n mask samples, as an alpha.
    inked = bytes(mask.pixels).translate(_MASK_TO_ALPHA)
    alpha = Image.frombytes("L", (mask.width, mask.height), inked).reduce(n)
    channels = [alpha.point(lambda a, c=c: c * a // 255) for c in colour[:3]]
    _over(canvas, Image.merge("RGBa", channels + [alpha]), (x0, y0, x1, y1))


_MASK_TO_ALPHA = bytes([0]) + bytes([255]) * 255


def _disc(canvas, colour, cx, cy, radius):
    def draw(mask, at, n):
        x, y = at(cx, cy)
        mask.ellipse(x, y, radius * n, radius * n, mask.solid(1))

    _fill(canvas, colour, draw, (cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1))


def _polygon(canvas, colour, points):
    def draw(mask, at, n):
        mask.polygon([at(x, y) for x, y in points], mask.solid(1))

    xs, ys = [p[0] for p in points], [p[1] for p in points]
    _fill(canvas, colour, draw, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1))


def _halo(canvas, cx, cy, radius, rays=16):
    """A sunburst behind the meant person: rays of two blues in a dark rim. Rays rather than a
    plain disc, so that the middle of a printed page keeps the sharp detail the page
    recogniser finds it by."""
    _disc(canvas, HALO_RIM, cx, cy, radius + 4)
    _disc(canvas, HALO, cx, cy, radius)
    for k in range(0, rays, 2):
        a0, a1 = 2 * math.pi * k / rays, 2 * math.pi * (k + 1) / rays
        _polygon(canvas, HALO_RAY, [(cx, cy), (cx + radius * math.cos(a0), cy + radius * math.sin(a0)),
                                    (cx + radius * math.cos(a1), cy + radius * math.sin(a1))])


def _shape(canvas, shape):
    """Draws one catalogue shape (coordinates as fractions of the square) over the canvas."""
    size = SUBJECT_SIZE
    colour = tuple(int(shape["colour"][i : i + 2], 16) for i in (1, 3, 5))
    if "disc" in shape:
        cx, cy, radius = (v * size for v in shape["disc"])
        if shape.get("outline"):
            _disc(canvas, OUTLINE, cx, cy, radius + 3)
        _disc(canvas, colour, cx, cy, radius)
        return
    if "star" in shape:
        cx, cy, outer, inner, points = shape["star"]
        outline = raster.star(cx * size, cy * size, outer * size, inner * size, int(points), -math.pi / 2)
    else:
        outline = [(x * size, y * size) for x, y in shape["polygon"]]
    if shape.get("outline"):
        _polygon(canvas, OUTLINE, raster.grown(outline, 3))
    _polygon(canvas, colour, outline)


def _arrow(canvas, tip_x, tip_y, length):
    """A thick arrow pointing down at (tip_x, tip_y), outlined so it shows on any page."""
    head, shaft = length * 0.55, length * 0.2
    points = [(tip_x, tip_y), (tip_x + head * 0.62, tip_y - head), (tip_x + shaft, tip_y - head),
              (tip_x + shaft, tip_y - length), (tip_x - shaft, tip_y - length), (tip_x - shaft, tip_y - head),
              (tip_x - head * 0.62, tip_y - head)]
    _polygon(canvas, OUTLINE, raster.grown(points, 3))
    _polygon(canvas, ARROW, points)


def group_places(group, mark=None):
    """Where each person of a group stands: [(centre x, centre y, size)] in pixels, left to right.

    Everyone stands on one floor line; the row is as large as fits the width. A marked group
    stands at the foot of the square, leaving room above for the arrow; the others are drawn
    a little smaller than the meant person, so that the meant person's face is large.
    """
    size = SUBJECT_SIZE
    scales = [CHILD_SCALE if ord(figure[0]) in CHILD_FIGURES else 1.0 for figure in group]
    if mark is not None:
        scales = [scale * (MARK_SCALE if i == mark else BESIDE_SCALE) for i, scale in enumerate(scales)]
    # Neighbours overlap a little, as people standing close together do.
    overlap = 0.66
    span = sum(scales) * overlap + max(scales[0], scales[-1]) * (1 - overlap)
    room = 0.3 if mark is not None else 0.06
    # A marked row keeps its halo inside the square.
    unit = min(size * (0.88 if mark is not None else 0.96) / span, size * (0.94 - room) / max(scales))
    floor = size * 0.95 if mark is not None else (size + max(scales) * unit) / 2
    x = (size - span * unit) / 2 + scales[0] * unit * (1 - overlap) / 2
    places = []
    for scale in scales:
        pixels = scale * unit
        places.append((x + pixels * overlap / 2, floor - pixels / 2, pixels))
        x += pixels * overlap
    return places


def subject_rgba(entry):
    """The subject's picture: SUBJECT_SIZE square, RGBA (straight alpha), transparent around the figures."""
    size = SUBJECT_SIZE
    # Composed premultiplied, so that overlapping figures blend without dark fringes.
    canvas = bytearray(size * size * 4)
    if isinstance(entry, dict) and "group" in entry:
        group, mark = entry["group"], entry.get("mark")
        places = group_places(group, mark)
        if mark is not None:
            cx, cy, pixels = places[mark]
            _halo(canvas, cx, cy, pixels * 0.56)
        # Left to right, the meant person last, so that they stand in front.
        order = [i for i in range(len(group)) if i != mark] + ([mark] if mark is not None else [])
        for i in order:
            cx, cy, pixels = places[i]
            _draw_figure(canvas, group[i], cx, cy, pixels, FADE if mark is not None and i != mark else 0.0)
        if mark is not None:
            cx, cy, pixels = places[mark]
            top = cy - pixels / 2
            length = min(top - 4, size * 0.26)
            _arrow(canvas, cx, top + 2, length)
    else:
        shown = figures(entry)
        # Companions first: the main figure stands in front.
        for figure, (cx, cy, fraction) in reversed(list(zip(shown, LAYOUTS.get(len(shown), [])))):
            _draw_figure(canvas, figure, cx * size, cy * size, size * fraction)
        for shape in entry.get("shapes", []) if isinstance(entry, dict) else []:
            _shape(canvas, shape)
    return bytearray(Image.frombytes("RGBa", (size, size), bytes(canvas)).convert("RGBA").tobytes())


def encode(rgba):
    return png.encode(SUBJECT_SIZE, SUBJECT_SIZE, rgba, png.RGBA)


def picture_path(name):
    """Where the subject's picture lies in the resource store (without extension)."""
    return f"Book/Subjects/{name}"


# Drawing a subject into a palette page


def palette_runs(rgba, cube):
    """The subject as runs of palette indexes, [(row, column, bytes)], for drawing into pages.

    The page's colours are a palette; the subject's colours go to the nearest entry of the
    colour cube that starts at index `cube` (six levels a channel), with an ordered dither so
    that the figure's shading survives the few levels. Pixels that are nearly clear are left
    out, so the plate shows between the figures.
    """
    size = SUBJECT_SIZE
    bayer = (0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5)
    runs = []
    for row in range(size):
        start, run = None, bytearray()
        for column in range(size + 1):
            s = (row * size + column) * 4
            alpha = rgba[s + 3] if column < size else 0
            if alpha < 8:
                if start is not None:
                    runs.append((row, start, bytes(run)))
                    start, run = None, bytearray()
                continue
            threshold = (bayer[(row & 3) * 4 + (column & 3)] + 0.5) / 16 - 0.5
            index = cube
            for k, weight in ((0, 36), (1, 6), (2, 1)):
                value = (rgba[s + k] * alpha + 255 * (255 - alpha)) / 255
                index += min(5, max(0, int(value / 51 + threshold + 0.5))) * weight
            if start is None:
                start = column
            run.append(index)
    return runs


def plate(canvas, runs, cx, cy, radius, ring, white):
    """Draws a subject (its palette_runs) on a white disc with a dark ring, centred at (cx, cy)."""
    canvas.ellipse(cx, cy, radius + 7, radius + 7, canvas.solid(ring))
    canvas.ellipse(cx, cy, radius, radius, canvas.solid(white))
    left = round(cx - SUBJECT_SIZE / 2)
    top = round(cy - SUBJECT_SIZE / 2)
    for row, column, run in runs:
        y, x = top + row, left + column
        if 0 <= y < canvas.height and 0 <= x and x + len(run) <= canvas.width:
            canvas.pixels[y * canvas.width + x : y * canvas.width + x + len(run)] = run


def cube_colours():
    """The 216 colours of the six-level colour cube, in the index order `plate` writes."""
    return [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]

