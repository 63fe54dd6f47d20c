"""A minimal PNG writer: 8-bit RGBA, RGB, grey or palette images, no filtering.

Rows are stored unfiltered (filter type 0): the pictures of the book are flat colours and
patterns, which zlib compresses well without the per-row filter search.
"""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"

GREY, RGB, PALETTE, RGBA = 0, 2, 3, 6
CHANNELS = {GREY: 1, RGB: 3, PALETTE: 1, RGBA: 4}


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(width, height, pixels, colour_type, palette=None, level=6):
    """Returns the PNG bytes of `pixels` (rows top to bottom, no padding)."""
    stride = width * CHANNELS[colour_type]
    if len(pixels) != stride * height:
        raise ValueError(f"{len(pixels)} pixel bytes for a {width}x{height} image of type {colour_type}")
    if colour_type == PALETTE and not palette:
        raise ValueError("a palette image needs its palette")
    view = memoryview(pixels)
    raw = bytearray((stride + 1) * height)
    for y in range(height):
        start = y * (stride + 1) + 1
        raw[start : start + stride] = view[y * stride : (y + 1) * stride]
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    out = [SIGNATURE, _chunk(b"IHDR", header)]
    if colour_type == PALETTE:
        out.append(_chunk(b"PLTE", b"".join(bytes(colour) for colour in palette)))
    out.append(_chunk(b"IDAT", zlib.compress(bytes(raw), level)))
    out.append(_chunk(b"IEND", b""))
    return b"".join(out)


def read_header(path):
    """Returns (width, height, colour_type) of a PNG file, or raises ValueError."""
    with open(path, "rb") as stream:
        head = stream.read(33)
        stream.seek(0, 2)
        size = stream.tell()
        stream.seek(max(0, size - 12))
        tail = stream.read(12)
    if len(head) < 33 or head[:8] != SIGNATURE or head[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    if tail[4:8] != b"IEND":
        raise ValueError("PNG file is cut short (no IEND chunk)")
    width, height, _depth, colour_type = struct.unpack(">IIBB", head[16:26])
    if width == 0 or height == 0:
        raise ValueError("PNG image has no pixels")
    return width, height, colour_type


def decode_unfiltered(data):
    """(width, height, colour type, pixels) of a PNG that `encode` wrote; ValueError for any other."""
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG file")
    at, header, parts = 8, None, []
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        body = data[at + 8 : at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            parts.append(body)
        at += 12 + length
    if header is None or header[2] != 8 or header[6] != 0:
        raise ValueError("not an 8-bit non-interlaced PNG")
    width, height, _depth, colour_type = header[:4]
    stride = width * CHANNELS[colour_type]
    raw = zlib.decompress(b"".join(parts))
    if len(raw) != (stride + 1) * height or any(raw[y * (stride + 1)] for y in range(height)):
        raise ValueError("PNG rows are filtered; only unfiltered rows are read")
    pixels = bytearray(stride * height)
    for y in range(height):
        pixels[y * stride : (y + 1) * stride] = raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)]
    return width, height, colour_type, pixels
