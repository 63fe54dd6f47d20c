#pragma once

#include "platform/render/Painter.h"
#include "platform/render/PictureCopy.h"
#include "platform/render/TextRenderer.h"
#include "platform/runtime/Result.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// The painter on an SDL renderer: a window's, or a software one drawing into a surface in
// memory (offscreen: no display needed). Keeps a texture per engine texture it has drawn and a
// cache of text blocks; both drop what went unused at EndFrame.
//
//   auto device = engine::RenderDevice::CreateOffscreen(1280, 720).Value();  (check first)
//   device->BeginFrame(engine::Color::Black());
//   device->FillRect({ 10, 10, 100, 50 }, { 1, 0, 0, 1 });
//   device->EndFrame();
//   device->SavePng("/tmp/frame.png");
class RenderDevice : public Painter
{
public:
    // A software renderer drawing into a surface of this size.
    [[nodiscard]] static Result<std::unique_ptr<RenderDevice>>
    CreateOffscreen(int width, int height, FontFiles fonts = FontFiles::Default());
    // Draws through a renderer that the caller owns and outlives this device.
    static std::unique_ptr<RenderDevice> ForRenderer(SDL_Renderer* renderer,
                                                     FontFiles fonts = FontFiles::Default());
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;
    ~RenderDevice() override;

    bool IsOffscreen() const { return m_surface != nullptr; }
    // Offscreen only: a new surface of this size (cached textures are made again on use).
    Status Resize(int width, int height);
    // Clears the whole target.
    void BeginFrame(Color clear);
    // Drops textures of engine textures that no longer exist and ages the text cache.
    void EndFrame();
    // What was drawn so far: RGBA8, rows top to bottom.
    [[nodiscard]] Result<Texture> ReadPixels() const;
    Status SavePng(const std::string& path) const;
    TextCacheStats TextStats() const { return m_text->Stats(); }
    TextRenderer& Text() { return *m_text; }
    size_t CachedTextureCount() const { return m_textures.size(); }
    // Offscreen, triangles and opaque pictures drawn whole-coloured (the camera picture) are
    // written straight into the frame instead of going through the renderer's software paths,
    // which cost a set-up per triangle and an upload and converting copy per picture (on by
    // default; off draws the same through the renderer).
    void SetDirectDrawing(bool on) { m_directDrawing = on; }

    // Painter
    Vector2 Size() const override;
    void SetClip(Rect clip) override;
    void FillRect(Rect rect, Color color) override;
    void DrawImage(const std::shared_ptr<const Texture>& texture, Rect rect, Rect uv, Color color,
                   uint64_t revision = 0) override;
    void DrawTriangles(const std::shared_ptr<const Texture>& texture, std::span<const Vertex> vertices,
                       uint64_t revision = 0) override;
    void DrawText(std::string_view text, const TextStyle& style, Rect rect, float alpha) override;
    Vector2 MeasureText(std::string_view text, const TextStyle& style) override;

private:
    struct CachedTexture
    {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture { nullptr };
        uint64_t revision { 0 };
        int width { 0 };
        int height { 0 };
        // No see-through pixel: drawn whole and unfaded it is copied, not blended.
        bool opaque { false };
    };

    RenderDevice(SDL_Renderer* renderer, SDL_Surface* surface, bool ownsRenderer, FontFiles fonts);
    // Null when the texture cannot be uploaded.
    const CachedTexture* Upload(const std::shared_ptr<const Texture>& texture, uint64_t revision);
    // The offscreen frame's pixels and the clip in force, what was queued before drawn; false
    // when drawing goes through the renderer.
    bool DirectTarget(PixelTarget& pixels, PixelRect& clip);
    // False when the picture must go through the renderer (see-through, tinted, on a window).
    bool CopyDirect(const std::shared_ptr<const Texture>& texture, uint64_t revision, Color color,
                    PixelRect source, const SDL_FRect& target);
    void DropTextures();
    float FlipY(float y) const { return m_height - y; }

    SDL_Renderer* m_renderer { nullptr };
    SDL_Surface* m_surface { nullptr };
    bool m_ownsRenderer { false };
    FontFiles m_fonts;
    std::unique_ptr<TextRenderer> m_text;
    std::unordered_map<const Texture*, CachedTexture> m_textures;
    std::vector<uint8_t> m_scratchVertices;
    // Whether the pictures copied straight lately had any see-through texel: looking costs a pass
    // over every texel, and a frame copies a screenful of small pictures (a strip of pages) besides
    // the camera's, so the answer is kept for each, the oldest making way past a few dozen.
    struct DirectPicture
    {
        std::weak_ptr<const Texture> source;
        uint64_t revision { 0 };
        bool opaque { false };
    };
    static constexpr size_t kDirectPictures = 48;
    // Whether `texture` at `revision` is opaque, looked at once per revision.
    bool IsOpaqueCached(const std::shared_ptr<const Texture>& texture, uint64_t revision);
    std::vector<DirectPicture> m_direct;
    bool m_directDrawing { true };
    std::vector<Vertex> m_flipped;
    float m_height { 0 };
};

} // namespace engine
