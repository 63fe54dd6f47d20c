/*
 * Turns styled text into textures and caches them. On a cache miss, Get calls LayOut, which places
 * words on lines as pieces of one font and colour, and then Rasterize, which blends the pieces
 * into a pixel buffer and uploads it. Measure runs LayOut alone and bypasses the block cache.
 * Fonts open on demand and stay open until destruction, so the raw font pointers in a layout
 * remain usable. EndFrame must close each frame, because its counter decides which blocks are old
 * enough to evict.
 */
#include "platform/render/TextRenderer.h"

#include "platform/render/RichText.h"
#include "platform/runtime/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {
namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// Font uses this as an index into its file table, so the enum values must follow the order
// regular, bold, italic, bold italic.
int FaceIndex(FontStyle face)
{
    return static_cast<int>(face);
}

FontStyle FaceOf(bool bold, bool italic)
{
    return bold && italic ? FontStyle::BoldItalic
           : bold         ? FontStyle::Bold
           : italic       ? FontStyle::Italic
                          : FontStyle::Normal;
}

// Red sits in the top byte and alpha in the lowest, unlike the ARGB pixels of the block; Rasterize
// unpacks it in the same order.
uint32_t PackRgba(Color color)
{
    return static_cast<uint32_t>(color.R8()) << 24 | static_cast<uint32_t>(color.G8()) << 16 |
           static_cast<uint32_t>(color.B8()) << 8 | color.A8();
}

// Straight-alpha "over" of an ARGB8888 glyph surface onto the block's ARGB8888 pixels.
void Composite(const SDL_Surface* source, std::vector<uint32_t>& target, int targetWidth, int targetHeight,
               int atX, int atY)
{
    for (int sy = 0; sy < source->h; ++sy)
    {
        int ty = atY + sy;
        if (ty < 0 || ty >= targetHeight)
        {
            continue;
        }
        // The pitch counts bytes and may include padding, so the row address is worked out in
        // bytes before the cast.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) +
                                                            static_cast<ptrdiff_t>(sy) * source->pitch);
        for (int sx = 0; sx < source->w; ++sx)
        {
            int tx = atX + sx;
            uint32_t s = row[sx];
            uint32_t sa = s >> 24;
            if (tx < 0 || tx >= targetWidth || sa == 0)
            {
                continue;
            }
            uint32_t& d =
                target[static_cast<size_t>(ty) * static_cast<size_t>(targetWidth) + static_cast<size_t>(tx)];
            uint32_t da = d >> 24;
            // With nothing below or an opaque source, the result is the source itself.
            if (da == 0 || sa == 255)
            {
                d = s;
                continue;
            }
            // Dividing by the combined coverage keeps the colour straight rather than
            // premultiplied. Alpha 128 over alpha 128 gives 0.502 + 0.250 = 0.752, stored as 192,
            // and two equal colours stay unchanged. `out` cannot be zero, since `sa` is not.
            float fs = sa / 255.0f;
            float fd = da / 255.0f * (1 - fs);
            float out = fs + fd;
            auto channel = [&](int shift) {
                float value = (((s >> shift) & 0xff) * fs + ((d >> shift) & 0xff) * fd) / out;
                return static_cast<uint32_t>(std::lround(value)) << shift;
            };
            d = static_cast<uint32_t>(std::lround(out * 255)) << 24 | channel(16) | channel(8) | channel(0);
        }
    }
}

// Splits a run into words, each with the spaces that follow it.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = start;
        // Only the first word can have leading spaces, as each word takes its trailing ones: "  a
        // b " becomes "  a " and "b ". Joined together, the words give back the text exactly.
        while (end < text.size() && text[end] == ' ')
        {
            ++end;
        }
        while (end < text.size() && text[end] != ' ')
        {
            ++end;
        }
        while (end < text.size() && text[end] == ' ')
        {
            ++end;
        }
        words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

// Text that cannot be measured counts as zero wide.
int TextWidth(TTF_Font* font, const std::string& text)
{
    int w = 0;
    int h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
    {
        return 0;
    }
    return w;
}

// Text of spaces alone gives an empty string, which Rasterize uses to skip a piece.
std::string TrimTrailingSpaces(std::string_view text)
{
    size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view {} : text.substr(0, end + 1));
}

} // namespace

FontFiles FontFiles::Default()
{
    std::string folder = kFontFolder;
    return { folder + "DejaVuSans.ttf", folder + "DejaVuSans-Bold.ttf", folder + "DejaVuSans-Oblique.ttf",
             folder + "DejaVuSans-BoldOblique.ttf" };
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, FontFiles files)
    : m_renderer(renderer), m_files(std::move(files))
{
    // A failed start leaves the object usable: Font then returns null and Get yields no blocks.
    m_ttfReady = TTF_Init() == 0;
    if (!m_ttfReady)
    {
        Log::Error(std::string("Cannot start the font library: ") + TTF_GetError());
    }
}

TextRenderer::~TextRenderer()
{
    // Fonts must be closed before TTF_Quit shuts the library down.
    Clear();
    for (auto& [key, font] : m_fonts)
    {
        // Failed opens are kept in the map as null.
        if (font != nullptr)
        {
            TTF_CloseFont(font);
        }
    }
    if (m_ttfReady)
    {
        TTF_Quit();
    }
}

// Blocks handed out earlier become invalid here, while the fonts stay open for the next layout.
void TextRenderer::Clear()
{
    for (auto& [key, entry] : m_cache)
    {
        if (entry.block.texture != nullptr)
        {
            SDL_DestroyTexture(entry.block.texture);
        }
    }
    m_cache.clear();
}

// Opens each face and size once and remembers failures too, so a missing font does not cost a disk
// check for every label.
TTF_Font* TextRenderer::Font(FontStyle face, int sizePixels)
{
    // The clamp also keeps the size within the low 16 bits of the key: face index 1 at size 24
    // gives 0x10018.
    sizePixels = std::clamp(sizePixels, 1, 1000);
    uint32_t key = static_cast<uint32_t>(FaceIndex(face)) << 16 | static_cast<uint32_t>(sizePixels);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
    {
        return found->second;
    }
    TTF_Font* font = nullptr;
    if (m_ttfReady)
    {
        const std::string* files[] = { &m_files.regular, &m_files.bold, &m_files.italic,
                                       &m_files.boldItalic };
        const std::string& path = *files[FaceIndex(face)];
        std::error_code error;
        // The error_code overload reports file system errors without throwing.
        bool present = !path.empty() && std::filesystem::exists(path, error);
        if (present)
        {
            font = TTF_OpenFont(path.c_str(), sizePixels);
        }
        // Also reached when the face's own file exists but does not open.
        if (font == nullptr && face != FontStyle::Normal && std::filesystem::exists(m_files.regular, error))
        {
            // No file for this face: the font library emboldens or slants the regular one.
            font = TTF_OpenFont(m_files.regular.c_str(), sizePixels);
            if (font != nullptr)
            {
                int style =
                    (face == FontStyle::Bold || face == FontStyle::BoldItalic ? TTF_STYLE_BOLD : 0) |
                    (face == FontStyle::Italic || face == FontStyle::BoldItalic ? TTF_STYLE_ITALIC : 0);
                TTF_SetFontStyle(font, style);
            }
        }
        const std::string& failed = face == FontStyle::Normal || font == nullptr ? m_files.regular : path;
        // Logged once per file, however many sizes fail. A library that never started was already
        // reported by the constructor.
        if (font == nullptr &&
            std::find(m_failedFiles.begin(), m_failedFiles.end(), failed) == m_failedFiles.end())
        {
            m_failedFiles.push_back(failed);
            Log::Error("Cannot open the font " + failed + ": " + TTF_GetError() + "; text is not drawn");
        }
    }
    m_fonts.emplace(key, font);
    return font;
}

// Works in two passes: words are first assigned to lines, then finishLine measures each line.
// Fails only when the label's own font is unavailable.
bool TextRenderer::LayOut(std::string_view text, const TextStyle& style, int wrapWidth, Layout& layout)
{
    bool baseBold = style.fontStyle == FontStyle::Bold || style.fontStyle == FontStyle::BoldItalic;
    bool baseItalic = style.fontStyle == FontStyle::Italic || style.fontStyle == FontStyle::BoldItalic;
    TTF_Font* baseFont = Font(style.fontStyle, style.sizePixels);
    if (baseFont == nullptr)
    {
        return false;
    }
    // Opaque to match the cache key, which leaves the label's alpha out. A colour from a tag keeps
    // its own alpha.
    Color baseColor = style.color.WithAlpha(1);
    bool wrap = style.wrap && wrapWidth > 0;

    // Starting with one line means `lines.back()` is valid before any break.
    layout.lines.assign(1, Line {});
    // Measures the merged pieces afresh instead of adding up word widths, and takes the largest
    // ascent so that mixed sizes share a baseline.
    auto finishLine = [&](Line& line) {
        int x = 0;
        line.ascent = 0;
        line.height = 0;
        for (size_t i = 0; i < line.pieces.size(); ++i)
        {
            Piece& piece = line.pieces[i];
            piece.x = x;
            piece.width = TextWidth(piece.font, piece.text);
            x += piece.width;
            line.ascent = std::max(line.ascent, TTF_FontAscent(piece.font));
            line.height = std::max(line.height, TTF_FontLineSkip(piece.font));
        }
        line.width = x;
        // Spaces at the end of the last piece do not count, so they do not push centred or
        // right-aligned text aside.
        if (!line.pieces.empty())
        {
            Piece& last = line.pieces.back();
            std::string trimmed = TrimTrailingSpaces(last.text);
            line.width = last.x + TextWidth(last.font, trimmed);
        }
        // A line without pieces takes the label font's height, so "a\n\nb" keeps its blank middle
        // line.
        if (line.height == 0)
        {
            line.ascent = TTF_FontAscent(baseFont);
            line.height = TTF_FontLineSkip(baseFont);
        }
    };

    int lineWidth = 0;
    for (const TextRun& run : ParseRichText(text, style.richText))
    {
        if (run.lineBreak)
        {
            layout.lines.push_back(Line {});
            lineWidth = 0;
            continue;
        }
        // Tag sizes are in label units and need scaling: 20 at a scale of 1.5 becomes 30 pixels.
        // The label's own size is already in pixels.
        int size = run.size > 0 ? std::max(1, static_cast<int>(std::lround(run.size * style.tagSizeScale)))
                                : style.sizePixels;
        // Tags can add bold or italic but not remove them: <i> in a bold label gives bold italic.
        TTF_Font* font = Font(FaceOf(baseBold || run.bold, baseItalic || run.italic), size);
        if (font == nullptr)
        {
            continue;
        }
        uint32_t rgba = PackRgba(run.color.value_or(baseColor));
        for (std::string_view word : Words(run.text))
        {
            std::string wordText(word);
            // Trailing spaces may hang past the edge. At a wrap width of 100, a word 30 wide
            // without its spaces still fits after 70. A word wider than the limit stays whole on
            // its own line, since an empty line is never broken.
            if (wrap && lineWidth > 0 && lineWidth + TextWidth(font, TrimTrailingSpaces(word)) > wrapWidth)
            {
                layout.lines.push_back(Line {});
                lineWidth = 0;
            }
            lineWidth += TextWidth(font, wordText);
            auto& pieces = layout.lines.back().pieces;
            // Comparing pointers is enough because Font returns the same one for a given face and
            // size. A <b> in a bold label therefore does not split the piece.
            if (!pieces.empty() && pieces.back().font == font && pieces.back().rgba == rgba)
            {
                pieces.back().text += wordText;
            }
            else
            {
                pieces.push_back(Piece { font, std::move(wordText), rgba });
            }
        }
    }
    layout.width = 0;
    layout.height = 0;
    for (Line& line : layout.lines)
    {
        finishLine(line);
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
    }
    return true;
}

// The caller owns the returned texture; Get stores it in the cache, which destroys it later.
SDL_Texture* TextRenderer::Rasterize(const Layout& layout, TextAnchor alignment)
{
    if (layout.width <= 0 || layout.height <= 0)
    {
        return nullptr;
    }
    // Only the horizontal part of the anchor matters within the block: 0 is left, 1 centre, 2
    // right.
    int column = static_cast<int>(alignment) % 3;
    std::vector<uint32_t> pixels(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height), 0);
    int top = 0;
    for (const Line& line : layout.lines)
    {
        int offset = column == 0   ? 0
                     : column == 1 ? (layout.width - line.width) / 2
                                   : layout.width - line.width;
        for (const Piece& piece : line.pieces)
        {
            if (TrimTrailingSpaces(piece.text).empty())
            {
                continue;
            }
            SDL_Color color { static_cast<uint8_t>(piece.rgba >> 24), static_cast<uint8_t>(piece.rgba >> 16),
                              static_cast<uint8_t>(piece.rgba >> 8), static_cast<uint8_t>(piece.rgba) };
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), color);
            if (glyphs == nullptr)
            {
                continue;
            }
            if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888)
            {
                SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
                // Freed before the null check, so a failed conversion does not leak the original.
                SDL_FreeSurface(glyphs);
                glyphs = converted;
                if (glyphs == nullptr)
                {
                    continue;
                }
            }
            // A piece with ascent 12 on a line with ascent 20 moves down 8 pixels to sit on the
            // common baseline.
            int baselineShift = line.ascent - TTF_FontAscent(piece.font);
            SDL_LockSurface(glyphs);
            // The surface includes trailing spaces that the line width leaves out, so it can
            // overhang the block; Composite clips it.
            Composite(glyphs, pixels, layout.width, layout.height, offset + piece.x, top + baselineShift);
            SDL_UnlockSurface(glyphs);
            SDL_FreeSurface(glyphs);
        }
        top += line.height;
    }
    SDL_Texture* texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             layout.width, layout.height);
    if (texture == nullptr)
    {
        Log::Error(std::string("Cannot create a text texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), layout.width * 4);
    // Blending lets the background show through the zero-alpha pixels around the glyphs.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

const TextRenderer::Block* TextRenderer::Get(std::string_view text, const TextStyle& style, int wrapWidth)
{
    if (text.empty())
    {
        return nullptr;
    }
    // Without wrapping the width has no effect, so labels of different widths can share one block.
    if (!style.wrap)
    {
        wrapWidth = 0;
    }
    m_key.clear();
    m_key.append(text);
    // Separates text from numbers: otherwise "a1" at size 2 and "a" at size 12 would both begin
    // "a12,".
    m_key.push_back('\x1f');
    m_key.append(std::to_string(style.sizePixels)).push_back(',');
    m_key.append(std::to_string(static_cast<int>(style.fontStyle))).push_back(',');
    // Alpha is forced to 1, so a fading label keeps reusing its block.
    m_key.append(std::to_string(PackRgba(style.color.WithAlpha(1)))).push_back(',');
    m_key.append(std::to_string(static_cast<int>(style.alignment) % 3)).push_back(',');
    m_key.append(style.richText ? "r" : "p").append(std::to_string(wrapWidth)).push_back(',');
    // Thousandths are precise enough here: 1.25 becomes 1250, and scales closer than that may
    // share a block.
    m_key.append(std::to_string(std::lround(style.tagSizeScale * 1000)));
    auto found = m_cache.find(m_key);
    if (found != m_cache.end())
    {
        ++m_hits;
        // Marks the block as used in this frame, which shields it from the coming EndFrame.
        found->second.lastFrame = m_frame;
        return found->second.block.texture != nullptr ? &found->second.block : nullptr;
    }
    ++m_misses;
    Entry entry;
    entry.lastFrame = m_frame;
    Layout layout;
    if (LayOut(text, style, wrapWidth, layout))
    {
        entry.block.texture = Rasterize(layout, style.alignment);
        entry.block.width = layout.width;
        entry.block.height = layout.height;
    }
    // Failures are stored as well, so they are not laid out again on every call. Map elements keep
    // their address when others are added, so pointers returned earlier in the frame stay valid.
    auto [inserted, ok] = m_cache.emplace(m_key, entry);
    return inserted->second.block.texture != nullptr ? &inserted->second.block : nullptr;
}

// A width of 0 turns wrapping off whatever the style says. Each call lays the text out anew.
Vector2 TextRenderer::Measure(std::string_view text, const TextStyle& style)
{
    Layout layout;
    if (text.empty() || !LayOut(text, style, 0, layout))
    {
        return {};
    }
    return { static_cast<float>(layout.width), static_cast<float>(layout.height) };
}

void TextRenderer::EndFrame()
{
    ++m_frame;
    if (m_cache.size() <= m_capacity)
    {
        return;
    }
    // Oldest first, keeping whatever the last frame drew.
    std::vector<std::pair<uint64_t, std::string>> aged;
    for (const auto& [key, entry] : m_cache)
    {
        // The counter has already advanced: after frame 7 it is 8, so a block last used in 7 stays
        // and one from 6 may go.
        if (entry.lastFrame + 1 < m_frame)
        {
            // Keys are copied because the removal loop erases from the map.
            aged.emplace_back(entry.lastFrame, key);
        }
    }
    std::sort(aged.begin(), aged.end());
    // Trims to three quarters of capacity, so the next few new blocks do not trigger another sort.
    // With a capacity of 2048 and 2049 entries, up to 513 go. If fewer are old enough, the cache
    // stays larger.
    size_t excess = m_cache.size() - m_capacity * 3 / 4;
    for (size_t i = 0; i < aged.size() && i < excess; ++i)
    {
        auto found = m_cache.find(aged[i].second);
        if (found->second.block.texture != nullptr)
        {
            SDL_DestroyTexture(found->second.block.texture);
        }
        m_cache.erase(found);
    }
}

} // namespace engine
