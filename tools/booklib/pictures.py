"""The book's pictures: page-text pictures, printable book pages and printable sheets.

Page-text pictures are what the lesson scenes show over a page: the page's words on a white
card, RGBA. Printable pages are what the child's book is printed from and what the AR page
recogniser learns: the picture of the page's subject on a plate in the middle, so that a
child sees what the words say, on a ground that is busy, high-contrast and different on
every page (random shapes, patterned fills, a noise texture, a patterned border, a corner
code), with the page's words in the three languages. Everything is deterministic: a page's shapes come from a generator seeded
with the book seed and the page's path.
"""

import hashlib
import math
import random

from . import fonts, png, raster, subjects

TEXT_WIDTH, TEXT_HEIGHT = 1024, 256
PAGE_WIDTH, PAGE_HEIGHT = 480, 640
PAGES_PER_SHEET = 4
SHEET_COLUMNS = 2
SHEET_MARGIN = 40
SHEET_GAP = 24
SHEET_HEADER = 56

INK = (24, 34, 78)
CARD = (255, 255, 255)
THEME_RIMS = {"Pirate": (22, 110, 170), "Kingdom": (150, 60, 170), "Animal": (40, 150, 70)}
# The rim of the words a lesson writes at its end, the colour of the celebration's written words.
CHEER = "Cheer"
THEME_RIMS[CHEER] = (230, 90, 20)

# Palette of the printable pages: strong colours, light grounds, and a white-to-black ramp
# for anti-aliased text (indexes GREY_RAMP .. GREY_RAMP + 15).
PALETTE = [
    (255, 255, 255), (0, 0, 0), (220, 30, 40), (30, 80, 200), (250, 210, 20), (30, 160, 60),
    (245, 130, 20), (130, 50, 170), (20, 180, 210), (220, 40, 150), (10, 90, 40), (120, 70, 30),
    (210, 210, 210), (80, 80, 80), (20, 30, 90), (250, 160, 190),
]
WHITE, BLACK = 0, 1
STRONG = list(range(2, 12)) + [13, 14, 15]
GREY_RAMP = len(PALETTE)
PALETTE += [(255 - 17 * k,) * 3 for k in range(16)]
LIGHT = len(PALETTE)
PALETTE += [(255, 245, 200), (210, 230, 250), (215, 240, 210), (250, 220, 230), (240, 225, 200), (230, 220, 250)]
GROUNDS = {"Pirate": [LIGHT + 1, LIGHT + 4, LIGHT], "Kingdom": [LIGHT + 3, LIGHT + 5, LIGHT], "Animal": [LIGHT + 2, LIGHT, LIGHT + 4]}

# The subject pictures in the middle of the pages take their colours from a colour cube.
CUBE = len(PALETTE)
PALETTE += subjects.cube_colours()
assert len(PALETTE) <= 256

TEXT_TO_GREY = bytes(GREY_RAMP + (c * 15 + 127) // 255 for c in range(256))


def _fit_lines(text, max_width, max_height, max_size, min_size, path, max_lines=2):
    """Largest font size (and its lines) at which `text` fits the box, wrapping once if needed."""
    library = fonts.library()
    words = text.split(" ")
    candidates = [[text]]
    if max_lines > 1 and len(words) > 1:
        # Break at the space that best balances the two lines.
        best = min(range(1, len(words)), key=lambda k: abs(len(" ".join(words[:k])) - len(" ".join(words[k:]))))
        candidates.append([" ".join(words[:best]), " ".join(words[best:])])
    size = max_size
    while size >= min_size:
        for lines in candidates:
            sizes = [library.measure(line, size, path) for line in lines]
            if all(w <= max_width for w, _h in sizes) and sum(h for _w, h in sizes) <= max_height:
                return size, lines
        size -= 4
    return min_size, candidates[-1]


def _rounded_alpha(width, height, radius):
    """Alpha plane of a rounded rectangle filling the picture, with softened corners."""
    alpha = bytearray(b"\xff") * (width * height)
    for y in range(radius):
        dy = radius - y - 0.5
        for x in range(radius):
            dx = radius - x - 0.5
            cover = max(0.0, min(1.0, radius - math.hypot(dx, dy) + 0.5))
            value = round(255 * cover)
            for yy, xx in ((y, x), (y, width - 1 - x), (height - 1 - y, x), (height - 1 - y, width - 1 - x)):
                alpha[yy * width + xx] = value
    return alpha


_card_cache = {}


def text_picture(text, theme):
    """PNG bytes: `text` in dark ink, centred on a white rounded card with a rim of the theme's colour."""
    width, height, radius, rim = TEXT_WIDTH, TEXT_HEIGHT, 40, 10
    key = (theme,)
    if key not in _card_cache:
        planes = [bytearray([channel]) * (width * height) for channel in CARD]
        colour = THEME_RIMS.get(theme, INK)
        # The rim: everything outside an inner rounded rectangle.
        inner = _rounded_alpha(width - 2 * rim, height - 2 * rim, radius - rim)
        for plane, channel, card in zip(planes, colour, CARD):
            for y in range(height):
                plane[y * width : (y + 1) * width] = bytes([channel]) * width
            table = bytes(round(channel + (card - channel) * a / 255) for a in range(256))
            mapped = bytes(inner).translate(table)
            for y in range(height - 2 * rim):
                row = (y + rim) * width + rim
                plane[row : row + width - 2 * rim] = mapped[y * (width - 2 * rim) : (y + 1) * (width - 2 * rim)]
        _card_cache[key] = (planes, _rounded_alpha(width, height, radius))
    base, alpha = _card_cache[key]
    planes = [bytearray(plane) for plane in base]

    margin = 56
    size, lines = _fit_lines(text, width - 2 * margin, height - 2 * rim - 16, 120, 36, fonts.BOLD)
    library = fonts.library()
    rendered = [library.render(line, size) for line in lines]
    line_height = max(h for _w, h, _c in rendered)
    top = (height - line_height * len(rendered)) // 2
    tables = [bytes(round(card + (ink - card) * c / 255) for c in range(256)) for card, ink in zip(CARD, INK)]
    for index, (w, h, coverage) in enumerate(rendered):
        left = (width - w) // 2
        y0 = top + index * line_height
        for plane, table in zip(planes, tables):
            mapped = bytes(coverage).translate(table)
            for row in range(h):
                y = y0 + row
                if rim <= y < height - rim:
                    x0 = max(left, rim)
                    x1 = min(left + w, width - rim)
                    plane[y * width + x0 : y * width + x1] = mapped[row * w + x0 - left : row * w + x1 - left]
    rgba = bytearray(width * height * 4)
    for channel, plane in enumerate(planes + [alpha]):
        rgba[channel::4] = plane
    return png.encode(width, height, rgba, png.RGBA)


SHADOW_WIDTH, SHADOW_HEIGHT = 128, 64
SHADOW_PATH = "Book/Shadow"


def shadow_picture():
    """PNG bytes: the soft dark patch a lesson lays on the page under a standing picture, black
    and opaque in the middle, fading to clear at an ellipse's rim (the scene tints it lighter)."""
    width, height = SHADOW_WIDTH, SHADOW_HEIGHT
    rgba = bytearray(width * height * 4)
    for y in range(height):
        dy = (y + 0.5 - height / 2) / (height / 2)
        for x in range(width):
            dx = (x + 0.5 - width / 2) / (width / 2)
            reach = math.sqrt(dx * dx + dy * dy)
            # Full up to half way out, then a smooth fall to nothing at the rim.
            t = min(1.0, max(0.0, (1.0 - reach) / 0.5))
            rgba[(y * width + x) * 4 + 3] = round(255 * t * t * (3 - 2 * t))
    return png.encode(width, height, rgba, png.RGBA)


# Printable pages


def _corner_code(canvas, x, y, cell, digest):
    """A 6x6 grid of black and white cells drawn from the page's digest, in a black frame."""
    bits = int.from_bytes(digest[:5], "big")
    size = cell * 6
    canvas.rect(x - 4, y - 4, x + size + 4, y + size + 4, canvas.solid(BLACK))
    canvas.rect(x - 1, y - 1, x + size + 1, y + size + 1, canvas.solid(WHITE))
    for k in range(36):
        row, column = divmod(k, 6)
        # A fixed black corner cell shows which way up the page is.
        on = (row, column) == (0, 0) or (bits >> k) & 1
        if on:
            canvas.rect(x + column * cell, y + row * cell, x + (column + 1) * cell, y + (row + 1) * cell, canvas.solid(BLACK))


def _random_paint(canvas, rng):
    a, b = rng.sample(STRONG, 2)
    kind = rng.random()
    if kind < 0.45:
        return canvas.solid(a)
    if kind < 0.7:
        return canvas.stripes([a, b], rng.choice([3, 4, 6, 8]), rng.choice(["rows", "columns", "diagonal", "anti"]))
    if kind < 0.85:
        return canvas.checks(a, b, rng.choice([4, 6, 8]))
    return canvas.dots(a, rng.choice([WHITE, BLACK, b]), rng.choice([6, 8, 10]), rng.choice([2, 3]))


def _shape(canvas, rng, area, scale):
    x0, y0, x1, y1 = area
    cx = rng.uniform(x0, x1)
    cy = rng.uniform(y0, y1)
    radius = rng.uniform(0.3, 1.0) * scale
    paint = _random_paint(canvas, rng)
    outline = canvas.solid(BLACK)
    kind = rng.randrange(6)
    rotation = rng.uniform(0, 2 * math.pi)
    if kind == 0:
        ry = radius * rng.uniform(0.5, 1.0)
        canvas.ellipse(cx, cy, radius + 3, ry + 3, outline)
        canvas.ellipse(cx, cy, radius, ry, paint)
        if rng.random() < 0.5:
            canvas.ellipse(cx, cy, radius * 0.45, ry * 0.45, canvas.solid(rng.choice(STRONG + [WHITE])))
        return
    if kind == 1:
        points = raster.rotated_rect(cx, cy, radius, radius * rng.uniform(0.3, 0.9), rotation)
    elif kind == 2:
        points = raster.regular_polygon(cx, cy, radius, 3, rotation)
    elif kind == 3:
        points = raster.star(cx, cy, radius, radius * rng.uniform(0.35, 0.6), rng.choice([5, 6, 7, 8]), rotation)
    elif kind == 4:
        points = raster.regular_polygon(cx, cy, radius, rng.choice([5, 6, 8]), rotation)
    else:
        # A zigzag band.
        length, teeth = radius * 2, rng.choice([3, 4, 5])
        c, s = math.cos(rotation), math.sin(rotation)
        top, bottom = [], []
        for k in range(teeth * 2 + 1):
            along = -radius + length * k / (teeth * 2)
            lift = radius * 0.25 * (1 if k % 2 else -1)
            for offset, side in ((-radius * 0.12, top), (radius * 0.12, bottom)):
                side.append((cx + along * c - (lift + offset) * s, cy + along * s + (lift + offset) * c))
        points = top + bottom[::-1]
    canvas.polygon(raster.grown(points, 3), outline)
    canvas.polygon(points, paint)


def _page_digest(seed, page_id):
    return hashlib.sha256(f"{seed}\n{page_id}".encode()).digest()


# The subject's plate in the middle of the picture area; the busy ground stays all around it.
PLATE_CENTRE = (240, 242)
PLATE_RADIUS = 146


def printable_page(seed, page_id, theme, label, number, texts, subject=None):
    """The printable picture of one book page as a palette canvas.

    page_id names the page uniquely (its seed); label is the small caption at the foot;
    number is the page number printed in the badge; texts are the page's words, in the
    order they are printed (the first one largest); subject is the RGBA picture of what the
    words say as subjects.palette_runs of this palette, drawn on a plate in the middle, or None.
    """
    width, height = PAGE_WIDTH, PAGE_HEIGHT
    digest = _page_digest(seed, page_id)
    rng = random.Random(digest)
    canvas = raster.Canvas(width, height, WHITE)

    # Border: black, a patterned band, black.
    band = canvas.stripes(rng.sample(STRONG, 2) + [WHITE], rng.choice([5, 7, 9]), rng.choice(["diagonal", "anti"]))
    canvas.rect(0, 0, width, height, canvas.solid(BLACK))
    canvas.rect(5, 5, width - 5, height - 5, band)
    canvas.rect(19, 19, width - 19, height - 19, canvas.solid(BLACK))

    # Picture area: a coarse random texture on the theme's grounds, then the shapes.
    area = (22, 22, width - 22, 462)
    grounds = GROUNDS.get(theme, GROUNDS["Pirate"])
    block = 8
    for by in range(area[1], area[3], block):
        row = bytes(rng.choice(grounds) for _ in range((area[2] - area[0]) // block + 1))
        line = raster.Paint([b"\x00" * area[0] + bytes(c for c in row for _ in range(block))[: area[2] - area[0]] + b"\x00" * (width - area[2])])
        for y in range(by, min(by + block, area[3])):
            canvas.span(y, area[0], area[2], line)
    canvas.clip = area
    for _ in range(rng.randint(14, 20)):
        _shape(canvas, rng, area, 70)
    for _ in range(rng.randint(26, 36)):
        _shape(canvas, rng, area, 30)
    # Confetti: small sharp marks everywhere, the fine detail a recogniser keys on.
    for _ in range(rng.randint(120, 160)):
        x = rng.uniform(area[0], area[2] - 8)
        y = rng.uniform(area[1], area[3] - 8)
        size = rng.uniform(3, 8)
        colour = canvas.solid(rng.choice(STRONG + [BLACK, BLACK]))
        if rng.random() < 0.5:
            canvas.rect(x, y, x + size, y + size, colour)
        else:
            canvas.polygon(raster.regular_polygon(x, y, size, 3, rng.uniform(0, 6.3)), colour)
    if subject is not None:
        subjects.plate(canvas, subject, *PLATE_CENTRE, PLATE_RADIUS, BLACK, WHITE)

    canvas.clip = (0, 0, width, height)

    # Page number badge and corner code.
    library = fonts.library()
    canvas.ellipse(62, 62, 34, 34, canvas.solid(BLACK))
    canvas.ellipse(62, 62, 29, 29, canvas.solid(WHITE))
    w, h, coverage = library.render(str(number), 34)
    canvas.coverage(62 - w // 2, 62 - h // 2, w, h, coverage, TEXT_TO_GREY)
    _corner_code(canvas, width - 22 - 6 * 9 - 12, 34, 9, digest)

    # Text band.
    canvas.rect(22, 462, width - 22, height - 22, canvas.solid(BLACK))
    canvas.rect(22, 466, width - 22, height - 22, canvas.solid(WHITE))
    y = 474
    for index, text in enumerate(texts):
        path = fonts.BOLD if index == 0 else fonts.REGULAR
        size, lines = _fit_lines(text, width - 70, 60, 34 if index == 0 else 24, 12, path, max_lines=1)
        w, h, coverage = library.render(lines[0], size, path)
        canvas.coverage((width - w) // 2, y, w, h, coverage, TEXT_TO_GREY)
        y += h + (8 if index == 0 else 4)
    w, h, coverage = library.render(label, 13, fonts.REGULAR)
    canvas.coverage((width - w) // 2, height - 22 - h - 6, w, h, coverage, TEXT_TO_GREY)
    return canvas


def encode_page(canvas):
    return png.encode(canvas.width, canvas.height, canvas.pixels, png.PALETTE, PALETTE)


def sheet(pages, caption):
    """PNG bytes of a printable sheet: up to four page canvases, two by two, with cut marks."""
    rows = (PAGES_PER_SHEET + SHEET_COLUMNS - 1) // SHEET_COLUMNS
    width = 2 * SHEET_MARGIN + SHEET_COLUMNS * PAGE_WIDTH + (SHEET_COLUMNS - 1) * SHEET_GAP
    # A4 proportions, so the sheet prints without distortion.
    height = max(round(width * math.sqrt(2)), SHEET_HEADER + 2 * SHEET_MARGIN + rows * PAGE_HEIGHT + (rows - 1) * SHEET_GAP)
    canvas = raster.Canvas(width, height, WHITE)
    library = fonts.library()
    w, h, coverage = library.render(caption, 22, fonts.REGULAR)
    canvas.coverage(SHEET_MARGIN, SHEET_MARGIN // 2, w, h, coverage, TEXT_TO_GREY)
    mark = canvas.solid(BLACK)
    for index, page in enumerate(pages):
        row, column = divmod(index, SHEET_COLUMNS)
        x = SHEET_MARGIN + column * (PAGE_WIDTH + SHEET_GAP)
        y = SHEET_MARGIN + SHEET_HEADER + row * (PAGE_HEIGHT + SHEET_GAP)
        canvas.blit(page, x, y)
        for cx, cy in ((x, y), (x + PAGE_WIDTH, y), (x, y + PAGE_HEIGHT), (x + PAGE_WIDTH, y + PAGE_HEIGHT)):
            canvas.rect(cx - 10, cy, cx - 3, cy + 1, mark) if cx == x else canvas.rect(cx + 3, cy, cx + 10, cy + 1, mark)
            canvas.rect(cx, cy - 10, cx + 1, cy - 3, mark) if cy == y else canvas.rect(cx, cy + 3, cx + 1, cy + 10, mark)
    return png.encode(width, height, canvas.pixels, png.PALETTE, PALETTE)
