#pragma once

#include "platform/render/Painter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// The font files of the four faces. A face whose file is missing is drawn from the regular one,
// emboldened or slanted by the font library.
struct FontFiles
{
    std::string regular;
    std::string bold;
    std::string italic;
    std::string boldItalic;

    // The sans-serif faces the setup script installs.
    static FontFiles Default();
};

struct TextCacheStats
{
    uint64_t hits { 0 };
    uint64_t misses { 0 };
    size_t entries { 0 };
};

// Sets text with SDL_ttf and keeps each laid-out block as a texture, keyed by the text and
// everything of its style that changes its pixels (the colour's alpha is not: it is applied
// when the block is drawn). A label that does not change costs one lookup per frame.
class TextRenderer
{
public:
    // A text block ready to draw; valid until the next EndFrame.
    struct Block
    {
        SDL_Texture* texture { nullptr };
        int width { 0 };
        int height { 0 };
    };

    TextRenderer(SDL_Renderer* renderer, FontFiles files);
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    ~TextRenderer();

    // The block of `text` in `style`, wrapped at `wrapWidth` pixels when the style wraps and
    // the width is positive; null when there is nothing to draw or no font.
    const Block* Get(std::string_view text, const TextStyle& style, int wrapWidth);
    // Size of the unwrapped text block in pixels.
    Vector2 Measure(std::string_view text, const TextStyle& style);
    // Ends a frame: blocks unused for a while go once the cache holds more than its capacity.
    void EndFrame();
    void SetCapacity(size_t entries) { m_capacity = entries; }
    TextCacheStats Stats() const { return { m_hits, m_misses, m_cache.size() }; }
    // Drops every cached block (their textures belong to the renderer being replaced).
    void Clear();

private:
    struct Piece
    {
        TTF_Font* font { nullptr };
        std::string text;
        uint32_t rgba { 0 };
        int x { 0 };
        int width { 0 };
    };
    struct Line
    {
        std::vector<Piece> pieces;
        int width { 0 };
        int ascent { 0 };
        int height { 0 };
    };
    struct Layout
    {
        std::vector<Line> lines;
        int width { 0 };
        int height { 0 };
    };
    struct Entry
    {
        Block block;
        uint64_t lastFrame { 0 };
    };

    TTF_Font* Font(FontStyle face, int sizePixels);
    bool LayOut(std::string_view text, const TextStyle& style, int wrapWidth, Layout& layout);
    SDL_Texture* Rasterize(const Layout& layout, TextAnchor alignment);

    SDL_Renderer* m_renderer { nullptr };
    FontFiles m_files;
    bool m_ttfReady { false };
    std::unordered_map<uint32_t, TTF_Font*> m_fonts;
    std::vector<std::string> m_failedFiles;
    std::unordered_map<std::string, Entry> m_cache;
    std::string m_key;
    size_t m_capacity { 2048 };
    uint64_t m_frame { 0 };
    uint64_t m_hits { 0 };
    uint64_t m_misses { 0 };
};

} // namespace engine
