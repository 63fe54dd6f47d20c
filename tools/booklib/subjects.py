"""The pictures that say each page's words: the page's subject (character, animal, object or action).

A subject is named in the book (content/book/subjects.json maps each name to its emoji, the
first one the main figure, the others smaller companions) and drawn from the colour emoji
font. One subject picture serves three places: the middle of the printable page, the content
that stands on the page in an AR lesson and the answer pictures of its quizzes.

    picture = subjects.subject_rgba(["👦", "👨"])      # SUBJECT_SIZE square, RGBA bytes
    png_bytes = subjects.encode(picture)
"""

import json
from pathlib import Path

from . import fonts, png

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
    for name, figures in data.items():
        if not name or not all(c.isalnum() or c == "_" for c in name):
            problems.append(f"{path.name}: subject name {name!r} must be letters, digits and '_'")
        if not isinstance(figures, list) or not 1 <= len(figures) <= len(LAYOUTS) or not all(isinstance(f, str) and f for f in figures):
            problems.append(f"{path.name}: subject {name!r} needs one to {len(LAYOUTS)} emoji")
    if problems:
        raise SubjectError("\n".join(problems))
    return data


def missing_glyphs(figures):
    """The code points of `figures` that the emoji font does not provide."""
    library = fonts.library()
    font = library.font(EMOJI_FONT, EMOJI_STRIKE)
    return [f"U+{ord(c):04X}" for figure in figures for c in figure
            if ord(c) not in _INVISIBLE and not library.has_glyph(font, c)]


def _scaled(rgba, width, height, size):
    """Bilinear resampling of a premultiplied RGBA bitmap so its longer side is `size` pixels."""
    scale = size / max(width, height)
    out_w, out_h = max(1, round(width * scale)), max(1, round(height * scale))
    out = bytearray(out_w * out_h * 4)
    stride = width * 4
    for y in range(out_h):
        sy = min(max((y + 0.5) / scale - 0.5, 0.0), height - 1.0)
        y0 = int(sy)
        y1 = min(y0 + 1, height - 1)
        fy = sy - y0
        for x in range(out_w):
            sx = min(max((x + 0.5) / scale - 0.5, 0.0), width - 1.0)
            x0 = int(sx)
            x1 = min(x0 + 1, width - 1)
            fx = sx - x0
            a = y0 * stride + x0 * 4
            b = y0 * stride + x1 * 4
            c = y1 * stride + x0 * 4
            d = y1 * stride + x1 * 4
            o = (y * out_w + x) * 4
            for k in range(4):
                top = rgba[a + k] + (rgba[b + k] - rgba[a + k]) * fx
                bottom = rgba[c + k] + (rgba[d + k] - rgba[c + k]) * fx
                out[o + k] = int(top + (bottom - top) * fy + 0.5)
    return out_w, out_h, out


def _premultiplied(rgba):
    out = bytearray(rgba)
    for i in range(0, len(out), 4):
        alpha = out[i + 3]
        if alpha != 255:
            out[i] = out[i] * alpha // 255
            out[i + 1] = out[i + 1] * alpha // 255
            out[i + 2] = out[i + 2] * alpha // 255
    return out


def subject_rgba(figures):
    """The subject's picture: SUBJECT_SIZE square, RGBA (straight alpha), transparent around the figures."""
    library = fonts.library()
    font = library.font(EMOJI_FONT, EMOJI_STRIKE)
    size = SUBJECT_SIZE
    # Composed premultiplied, so that overlapping figures blend without dark fringes.
    canvas = bytearray(size * size * 4)
    layout = LAYOUTS[len(figures)]
    # Companions first: the main figure stands in front.
    for figure, (cx, cy, fraction) in reversed(list(zip(figures, layout))):
        width, height, rgba = library.render_colour(figure, font)
        w, h, scaled = _scaled(_premultiplied(rgba), width, height, round(size * fraction))
        left = round(cx * size - w / 2)
        top = round(cy * size - h / 2)
        for row in range(h):
            y = top + row
            if not 0 <= y < size:
                continue
            for column in range(w):
                x = left + column
                if not 0 <= x < size:
                    continue
                s = (row * w + column) * 4
                alpha = scaled[s + 3]
                if alpha == 0:
                    continue
                d = (y * size + x) * 4
                keep = 255 - alpha
                for k in range(4):
                    canvas[d + k] = min(255, scaled[s + k] + canvas[d + k] * keep // 255)
    for i in range(0, len(canvas), 4):
        alpha = canvas[i + 3]
        if 0 < alpha < 255:
            for k in range(3):
                canvas[i + k] = min(255, canvas[i + k] * 255 // alpha)
    return canvas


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

