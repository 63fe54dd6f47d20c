"""Text rasterising through the system's SDL2_ttf (the engine's own font library).

Only the glyph coverage is taken from it: `render` returns one byte per pixel (0 blank,
255 full ink), which the picture code maps to colours with bytes.translate.
"""

import ctypes
import ctypes.util
import os

FONT_FOLDER = "/usr/share/fonts/truetype/dejavu"
BOLD = os.path.join(FONT_FOLDER, "DejaVuSans-Bold.ttf")
REGULAR = os.path.join(FONT_FOLDER, "DejaVuSans.ttf")


class _Colour(ctypes.Structure):
    _fields_ = [("r", ctypes.c_uint8), ("g", ctypes.c_uint8), ("b", ctypes.c_uint8), ("a", ctypes.c_uint8)]


class _Surface(ctypes.Structure):
    # The leading members of SDL_Surface; their layout is fixed for all of SDL2.
    _fields_ = [
        ("flags", ctypes.c_uint32),
        ("format", ctypes.c_void_p),
        ("w", ctypes.c_int),
        ("h", ctypes.c_int),
        ("pitch", ctypes.c_int),
        ("pixels", ctypes.c_void_p),
    ]


def _load(names):
    for name in names:
        try:
            return ctypes.CDLL(name)
        except OSError:
            continue
    found = ctypes.util.find_library(names[0].split(".so")[0].removeprefix("lib"))
    if found:
        return ctypes.CDLL(found)
    raise OSError(f"cannot load {names[0]} (is libsdl2-ttf-dev installed?)")


class FontLibrary:
    """Opens fonts at pixel sizes on demand and keeps them open for the process."""

    def __init__(self):
        self._sdl = _load(["libSDL2-2.0.so.0", "libSDL2.so"])
        self._ttf = _load(["libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"])
        ttf = self._ttf
        ttf.TTF_Init.restype = ctypes.c_int
        ttf.TTF_OpenFont.restype = ctypes.c_void_p
        ttf.TTF_OpenFont.argtypes = [ctypes.c_char_p, ctypes.c_int]
        ttf.TTF_SizeUTF8.restype = ctypes.c_int
        ttf.TTF_SizeUTF8.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
        ttf.TTF_RenderUTF8_Blended.restype = ctypes.POINTER(_Surface)
        ttf.TTF_RenderUTF8_Blended.argtypes = [ctypes.c_void_p, ctypes.c_char_p, _Colour]
        ttf.TTF_FontHeight.restype = ctypes.c_int
        ttf.TTF_FontHeight.argtypes = [ctypes.c_void_p]
        ttf.TTF_GlyphIsProvided32.restype = ctypes.c_int
        ttf.TTF_GlyphIsProvided32.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
        self._sdl.SDL_FreeSurface.argtypes = [ctypes.POINTER(_Surface)]
        self._sdl.SDL_LockSurface.argtypes = [ctypes.POINTER(_Surface)]
        self._sdl.SDL_UnlockSurface.argtypes = [ctypes.POINTER(_Surface)]
        if ttf.TTF_Init() != 0:
            raise OSError("TTF_Init failed")
        self._fonts = {}

    def font(self, path, size):
        """The font at `path` opened at `size` pixels, kept open for the process."""
        return self._font(path, size)

    def has_glyph(self, font, character):
        return self._ttf.TTF_GlyphIsProvided32(font, ord(character)) != 0

    def render_colour(self, text, font):
        """Returns (width, height, rgba) of one line drawn in the font's own colours (colour emoji)."""
        surface = self._ttf.TTF_RenderUTF8_Blended(font, text.encode(), _Colour(0, 0, 0, 255))
        if not surface:
            raise ValueError(f"cannot render {text!r}")
        try:
            self._sdl.SDL_LockSurface(surface)
            s = surface.contents
            width, height, pitch = s.w, s.h, s.pitch
            data = ctypes.string_at(s.pixels, pitch * height)
            self._sdl.SDL_UnlockSurface(surface)
        finally:
            self._sdl.SDL_FreeSurface(surface)
        # ARGB8888 stored little-endian is B, G, R, A in memory.
        rgba = bytearray(width * height * 4)
        for y in range(height):
            row = data[y * pitch : y * pitch + width * 4]
            out = y * width * 4
            rgba[out + 0 : out + width * 4 : 4] = row[2::4]
            rgba[out + 1 : out + width * 4 : 4] = row[1::4]
            rgba[out + 2 : out + width * 4 : 4] = row[0::4]
            rgba[out + 3 : out + width * 4 : 4] = row[3::4]
        return width, height, rgba

    def _font(self, path, size):
        key = (path, size)
        font = self._fonts.get(key)
        if font is None:
            font = self._ttf.TTF_OpenFont(path.encode(), size)
            if not font:
                raise OSError(f"cannot open font {path} at {size} px")
            self._fonts[key] = font
        return font

    def measure(self, text, size, path=BOLD):
        """Returns (width, height) in pixels of one line of text."""
        width, height = ctypes.c_int(), ctypes.c_int()
        if self._ttf.TTF_SizeUTF8(self._font(path, size), text.encode(), ctypes.byref(width), ctypes.byref(height)) != 0:
            raise ValueError(f"cannot measure {text!r}")
        return width.value, height.value

    def render(self, text, size, path=BOLD):
        """Returns (width, height, coverage) of one line of text, coverage one byte per pixel."""
        surface = self._ttf.TTF_RenderUTF8_Blended(self._font(path, size), text.encode(), _Colour(255, 255, 255, 255))
        if not surface:
            raise ValueError(f"cannot render {text!r}")
        try:
            self._sdl.SDL_LockSurface(surface)
            s = surface.contents
            width, height, pitch = s.w, s.h, s.pitch
            data = ctypes.string_at(s.pixels, pitch * height)
            self._sdl.SDL_UnlockSurface(surface)
        finally:
            self._sdl.SDL_FreeSurface(surface)
        # ARGB8888 stored little-endian: the alpha byte, the glyph coverage, is the fourth.
        coverage = bytearray(width * height)
        for y in range(height):
            coverage[y * width : (y + 1) * width] = data[y * pitch + 3 : y * pitch + width * 4 : 4]
        return width, height, coverage


_library = None
_library_pid = None


def library():
    """The process's font library, opened on first use (each worker process opens its own).

    A forked worker must not draw through fonts its parent opened: the open font files share
    one read position across the processes, so glyphs read at the same time come back torn and
    the colour emoji fail to render now and then.
    """
    global _library, _library_pid
    if _library is None or _library_pid != os.getpid():
        _library = FontLibrary()
        _library_pid = os.getpid()
    return _library
