"""PNG files of the book through Pillow (python3-pil): 8-bit RGBA, RGB, grey or palette images.

The pictures keep the bytes the book code draws (one byte per palette index or channel), so the
rest of the code stays free of Pillow's image objects. PNG is lossless: what is drawn is what
the recogniser and the app read back.
"""

import io

from PIL import Image, UnidentifiedImageError

GREY, RGB, PALETTE, RGBA = 0, 2, 3, 6
CHANNELS = {GREY: 1, RGB: 3, PALETTE: 1, RGBA: 4}
_MODES = {GREY: "L", RGB: "RGB", PALETTE: "P", RGBA: "RGBA"}
_TYPES = {mode: colour_type for colour_type, mode in _MODES.items()}


def encode(width, height, pixels, colour_type, palette=None, level=6):
    """Returns the PNG bytes of `pixels` (rows top to bottom, no padding)."""
    stride = width * CHANNELS[colour_type]
    if len(pixels) != stride * height:
        raise ValueError(f"{len(pixels)} pixel bytes for a {width}x{height} image of type {colour_type}")
    if colour_type == PALETTE and not palette:
        raise ValueError("a palette image needs its palette")
    image = Image.frombytes(_MODES[colour_type], (width, height), bytes(pixels))
    if colour_type == PALETTE:
        image.putpalette(b"".join(bytes(colour) for colour in palette))
    out = io.BytesIO()
    # The palette is written whole and as given: the pages' indexes keep their meaning.
    image.save(out, "PNG", compress_level=level, optimize=False)
    return out.getvalue()


def _opened(source):
    try:
        image = Image.open(source, formats=["PNG"])
    except UnidentifiedImageError:
        raise ValueError("not a PNG file") from None
    if image.width == 0 or image.height == 0:
        raise ValueError("PNG image has no pixels")
    return image


def read_header(path):
    """Returns (width, height, colour_type) of a PNG file, or raises ValueError.

    Every chunk is read up to the end (a file cut short or with a damaged chunk is refused)
    without decoding the pixels."""
    with open(path, "rb") as stream:
        image = _opened(stream)
        size, mode = image.size, image.mode
        try:
            image.verify()
        except (OSError, SyntaxError, EOFError) as error:
            raise ValueError(f"PNG file is cut short or damaged ({error})") from None
    if mode not in _TYPES:
        raise ValueError(f"PNG image of an unexpected kind ({mode})")
    return size[0], size[1], _TYPES[mode]


def decode(data):
    """(width, height, colour type, pixels) of a PNG file's bytes; ValueError for a damaged one."""
    image = _opened(io.BytesIO(data))
    try:
        image.load()
    except (OSError, SyntaxError, EOFError) as error:
        raise ValueError(f"PNG file is cut short or damaged ({error})") from None
    if image.mode not in _TYPES:
        raise ValueError(f"PNG image of an unexpected kind ({image.mode})")
    return image.width, image.height, _TYPES[image.mode], bytearray(image.tobytes())
