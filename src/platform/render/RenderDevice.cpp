/*
 * Draws rectangles, pictures, triangles and text for a caller whose y axis points up, onto an SDL
 * target whose rows run down; FlipY does the turning with the cached m_height. An offscreen device
 * owns a surface and a software renderer on it, while a device on a borrowed renderer has a null
 * m_surface. Pictures and triangles first try to write straight into the surface through
 * DirectTarget, and otherwise go through SDL with a texture that Upload caches. Text goes through
 * SDL as cached blocks. BeginFrame refreshes the height before anything is drawn, and EndFrame
 * clears out the caches.
 */
#include "platform/render/RenderDevice.h"

#include "platform/media/PngDecoder.h"
#include "platform/render/PictureCopy.h"
#include "platform/render/TriangleFill.h"
#include "platform/runtime/Log.h"

#include <SDL.h>
#include <cmath>

namespace engine {
namespace {

SDL_Color ToSdl(Color color)
{
    return { color.R8(), color.G8(), color.B8(), color.A8() };
}

} // namespace

Result<std::unique_ptr<RenderDevice>> RenderDevice::CreateOffscreen(int width, int height, FontFiles fonts)
{
    if (width <= 0 || height <= 0)
    {
        return Result<std::unique_ptr<RenderDevice>>::Fail("offscreen size must be positive");
    }
    // DirectTarget accepts only this pixel format, so a surface of another one would send all
    // drawing through the renderer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
    {
        return Result<std::unique_ptr<RenderDevice>>::Fail(std::string("cannot create a surface: ") +
                                                           SDL_GetError());
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr)
    {
        // Copied before the surface is freed, because SDL holds one current error that a later
        // call may replace.
        std::string error = SDL_GetError();
        SDL_FreeSurface(surface);
        return Result<std::unique_ptr<RenderDevice>>::Fail("cannot create a software renderer: " + error);
    }
    return Result<std::unique_ptr<RenderDevice>>::Ok(
        std::unique_ptr<RenderDevice>(new RenderDevice(renderer, surface, true, std::move(fonts))));
}

// The null surface marks the renderer as borrowed: Resize refuses, direct drawing stays off and
// the destructor leaves the renderer alone.
std::unique_ptr<RenderDevice> RenderDevice::ForRenderer(SDL_Renderer* renderer, FontFiles fonts)
{
    return std::unique_ptr<RenderDevice>(new RenderDevice(renderer, nullptr, false, std::move(fonts)));
}

// m_fonts must stay declared before m_text, which is built from it. It is kept afterwards because
// Resize builds another text renderer from the same files.
RenderDevice::RenderDevice(SDL_Renderer* renderer, SDL_Surface* surface, bool ownsRenderer, FontFiles fonts)
    : m_renderer(renderer), m_surface(surface), m_ownsRenderer(ownsRenderer), m_fonts(std::move(fonts)),
      m_text(std::make_unique<TextRenderer>(renderer, m_fonts))
{
    m_height = Size().y;
}

RenderDevice::~RenderDevice()
{
    // Text blocks and cached textures belong to the renderer, so they go before it, and the
    // surface goes last because the software renderer draws into it.
    m_text.reset();
    DropTextures();
    if (m_ownsRenderer)
    {
        SDL_DestroyRenderer(m_renderer);
    }
    if (m_surface != nullptr)
    {
        SDL_FreeSurface(m_surface);
    }
}

// Leaves m_direct alone: its answers are about the engine's pictures and hold nothing of the
// renderer's.
void RenderDevice::DropTextures()
{
    for (auto& [key, cached] : m_textures)
    {
        SDL_DestroyTexture(cached.texture);
    }
    m_textures.clear();
}

Status RenderDevice::Resize(int width, int height)
{
    if (m_surface == nullptr)
    {
        return Status::Fail("only an offscreen device can be resized; a window follows its own size");
    }
    // The same size keeps the surface, its pixels and both caches.
    if (width == m_surface->w && height == m_surface->h)
    {
        return Status::Ok();
    }
    // The new surface and renderer are both made before the old ones are touched, so a failure
    // leaves the device as it was.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
    {
        return Status::Fail(std::string("cannot create a surface: ") + SDL_GetError());
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr)
    {
        SDL_FreeSurface(surface);
        return Status::Fail(std::string("cannot create a software renderer: ") + SDL_GetError());
    }
    m_text.reset();
    DropTextures();
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_surface);
    m_renderer = renderer;
    m_surface = surface;
    // Starts with an empty cache and the default capacity. A reference taken earlier from Text()
    // is dangling from here on.
    m_text = std::make_unique<TextRenderer>(renderer, m_fonts);
    m_height = static_cast<float>(height);
    return Status::Ok();
}

Vector2 RenderDevice::Size() const
{
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return { static_cast<float>(w), static_cast<float>(h) };
}

void RenderDevice::BeginFrame(Color clear)
{
    // A window may have changed size since the last frame, and a stale height would shift
    // everything FlipY places.
    m_height = Size().y;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clear.R8(), clear.G8(), clear.B8(), clear.A8());
    SDL_RenderClear(m_renderer);
}

void RenderDevice::EndFrame()
{
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // Entries go by the life of the engine texture, not by use: a picture that still exists keeps
    // its SDL texture even when no frame draws it.
    std::erase_if(m_textures, [](auto& item) {
        if (item.second.source.expired())
        {
            SDL_DestroyTexture(item.second.texture);
            return true;
        }
        return false;
    });
    m_text->EndFrame();
}

void RenderDevice::SetClip(Rect clip)
{
    // An empty rectangle lifts the clip; it does not hide everything.
    if (clip.width <= 0 || clip.height <= 0)
    {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    // Position and size are rounded separately: x 10.4 with width 20.4 gives columns 10 to 29,
    // although the right edge at 30.8 would round to 31.
    SDL_Rect rect { static_cast<int>(std::lround(clip.x)), static_cast<int>(std::lround(FlipY(clip.YMax()))),
                    static_cast<int>(std::lround(clip.width)), static_cast<int>(std::lround(clip.height)) };
    SDL_RenderSetClipRect(m_renderer, &rect);
}

void RenderDevice::FillRect(Rect rect, Color color)
{
    if (color.a <= 0)
    {
        return;
    }
    // An opaque colour replaces what is below: the same pixels as blending, without the per-pixel
    // blend, which makes a full-screen background cost a fill instead of a frame's worth of work.
    SDL_SetRenderDrawBlendMode(m_renderer, color.A8() == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, color.R8(), color.G8(), color.B8(), color.A8());
    // SDL wants the upper left corner, which is YMax here: on a target 720 high, y 10 with height
    // 50 starts at 660 and ends at 710.
    SDL_FRect target { rect.x, FlipY(rect.YMax()), rect.width, rect.height };
    SDL_RenderFillRectF(m_renderer, &target);
}

// Reuses the cached texture when picture and revision match, rewrites it in place when only the
// revision differs, and makes a new one otherwise. Callers must pass another revision when they
// change the pixels, or the old ones stay on screen. The returned pointer lives in m_textures, so
// it holds only until that entry is erased.
const RenderDevice::CachedTexture* RenderDevice::Upload(const std::shared_ptr<const Texture>& texture,
                                                        uint64_t revision)
{
    const Texture* key = texture.get();
    auto found = m_textures.find(key);
    if (found != m_textures.end())
    {
        CachedTexture& cached = found->second;
        // The same address may now hold another texture than the one uploaded.
        bool same = cached.source.lock() == texture;
        if (same && cached.revision == revision)
        {
            return &cached;
        }
        if (same && cached.width == texture->width && cached.height == texture->height)
        {
            SDL_UpdateTexture(cached.texture, nullptr, texture->pixels.data(), texture->width * 4);
            cached.revision = revision;
            cached.opaque = IsOpaque(*texture);
            return &cached;
        }
        SDL_DestroyTexture(cached.texture);
        m_textures.erase(found);
    }
    // SDL reads height rows of width * 4 bytes, so a shorter buffer is refused. The sizes are
    // widened before multiplying so that the product cannot overflow an int.
    if (texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() <
            static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4)
    {
        return nullptr;
    }
    SDL_Texture* uploaded = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                              texture->width, texture->height);
    if (uploaded == nullptr)
    {
        Log::Error("Cannot upload the texture '" + texture->name + "': " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(uploaded, nullptr, texture->pixels.data(), texture->width * 4);
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    // The entry holds the picture weakly, so caching never keeps it alive and EndFrame can tell
    // when it is gone.
    auto placed = m_textures.emplace(key, CachedTexture { texture, uploaded, revision, texture->width,
                                                          texture->height, IsOpaque(*texture) });
    return &placed.first->second;
}

void RenderDevice::DrawImage(const std::shared_ptr<const Texture>& texture, Rect rect, Rect uv, Color color,
                             uint64_t revision)
{
    if (!texture)
    {
        FillRect(rect, color);
        return;
    }
    if (color.a <= 0)
    {
        return;
    }
    // The uv rectangle becomes whole texels, with no flip: on a picture 640 wide, uv.x 0.25 and
    // width 0.5 give column 160 and 320 columns. A region that rounds to no texels draws nothing.
    SDL_Rect source { static_cast<int>(std::lround(uv.x * texture->width)),
                      static_cast<int>(std::lround(uv.y * texture->height)),
                      static_cast<int>(std::lround(uv.width * texture->width)),
                      static_cast<int>(std::lround(uv.height * texture->height)) };
    if (source.w <= 0 || source.h <= 0)
    {
        return;
    }
    SDL_FRect target { rect.x, FlipY(rect.YMax()), rect.width, rect.height };
    if (CopyDirect(texture, revision, color, { source.x, source.y, source.w, source.h }, target))
    {
        return;
    }
    const CachedTexture* cached = Upload(texture, revision);
    if (cached == nullptr)
    {
        return;
    }
    SDL_Texture* sdlTexture = cached->texture;
    // Tint and fade stay on the SDL texture, which later draws of the same picture share, so both
    // are set on every draw.
    SDL_SetTextureColorMod(sdlTexture, color.R8(), color.G8(), color.B8());
    SDL_SetTextureAlphaMod(sdlTexture, color.A8());
    // A camera picture or a page covers the screen: blending it would cost the software renderer
    // several times a copy, for the same pixels.
    SDL_SetTextureBlendMode(sdlTexture,
                            cached->opaque && color.A8() == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(m_renderer, sdlTexture, &source, &target);
}

// When it returns false, neither output has been changed. The pixel pointer is into m_surface and
// must not be kept past a Resize.
bool RenderDevice::DirectTarget(PixelTarget& pixels, PixelRect& clip)
{
    if (m_surface == nullptr || !m_directDrawing || m_surface->format->format != SDL_PIXELFORMAT_ARGB8888)
    {
        return false;
    }
    clip = { 0, 0, m_surface->w, m_surface->h };
    if (SDL_RenderIsClipEnabled(m_renderer) == SDL_TRUE)
    {
        SDL_Rect set {};
        SDL_RenderGetClipRect(m_renderer, &set);
        clip = { set.x, set.y, set.w, set.h };
    }
    // What was queued before must land first: the caller writes under the renderer's feet.
    SDL_RenderFlush(m_renderer);
    // SDL gives the pitch in bytes and PixelTarget counts pixels of four bytes.
    pixels = { static_cast<uint32_t*>(m_surface->pixels), m_surface->w, m_surface->h, m_surface->pitch / 4 };
    return true;
}

bool RenderDevice::IsOpaqueCached(const std::shared_ptr<const Texture>& texture, uint64_t revision)
{
    for (DirectPicture& seen : m_direct)
    {
        if (seen.source.lock() == texture)
        {
            if (seen.revision != revision)
            {
                seen = { texture, revision, IsOpaque(*texture) };
            }
            return seen.opaque;
        }
    }
    // Runs only when a picture is added; dead entries go first so that a living one is not pushed
    // out needlessly.
    std::erase_if(m_direct, [](const DirectPicture& seen) { return seen.source.expired(); });
    if (m_direct.size() >= kDirectPictures)
    {
        // The entry added first goes, as a hit does not move an entry back. With 48 places, 49
        // pictures drawn in the same order every frame would all be scanned again each time.
        m_direct.erase(m_direct.begin());
    }
    m_direct.push_back({ texture, revision, IsOpaque(*texture) });
    return m_direct.back().opaque;
}

bool RenderDevice::CopyDirect(const std::shared_ptr<const Texture>& texture, uint64_t revision, Color color,
                              PixelRect source, const SDL_FRect& target)
{
    // CopyPicture neither tints nor blends, so only full white at full alpha qualifies. These
    // cheap tests come before the scan over every texel.
    if (m_surface == nullptr || !m_directDrawing || color.R8() != 255 || color.G8() != 255 ||
        color.B8() != 255 || color.A8() != 255)
    {
        return false;
    }
    // A stereo frame draws the same picture once per eye: it is looked at once.
    PixelTarget pixels;
    PixelRect clip;
    // Opacity is asked first, so a see-through picture does not cause a flush here.
    if (!IsOpaqueCached(texture, revision) || !DirectTarget(pixels, clip))
    {
        return false;
    }
    // The same whole pixels as the renderer's own copy takes from a rectangle in fractions.
    PixelRect to { static_cast<int>(target.x), static_cast<int>(target.y), static_cast<int>(target.w),
                   static_cast<int>(target.h) };
    CopyPicture(*texture, source, pixels, to, clip);
    return true;
}

void RenderDevice::DrawTriangles(const std::shared_ptr<const Texture>& texture,
                                 std::span<const Vertex> vertices, uint64_t revision)
{
    if (vertices.size() < 3)
    {
        return;
    }
    PixelTarget pixels;
    PixelRect clip;
    if (DirectTarget(pixels, clip))
    {
        // A member, so its memory is reused from call to call; the flip needs a copy because the
        // caller's vertices are read-only.
        m_flipped.resize(vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i)
        {
            m_flipped[i] = vertices[i];
            m_flipped[i].position.y = FlipY(vertices[i].position.y);
        }
        // Reads the engine texture itself, so this path needs neither an upload nor the revision.
        // A null texture fills with the vertex colours alone.
        FillTriangles(pixels, clip, m_flipped, texture.get());
        return;
    }
    // Held as bytes because the header does not include SDL and so cannot name SDL_Vertex.
    m_scratchVertices.resize(vertices.size() * sizeof(SDL_Vertex));
    auto* converted = reinterpret_cast<SDL_Vertex*>(m_scratchVertices.data());
    bool opaqueVertices = true;
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        const Vertex& v = vertices[i];
        converted[i] =
            SDL_Vertex { { v.position.x, FlipY(v.position.y) }, ToSdl(v.color), { v.uv.x, v.uv.y } };
        // One vertex below full alpha makes the whole batch blend.
        opaqueVertices = opaqueVertices && converted[i].color.a == 255;
    }
    // Blending reads every covered pixel back: solid shapes (the walls and floors of a 3D view)
    // are written straight, which is most of a frame's pixels.
    SDL_Texture* sdlTexture = nullptr;
    bool opaque = opaqueVertices;
    if (texture)
    {
        const CachedTexture* cached = Upload(texture, revision);
        if (cached == nullptr)
        {
            return;
        }
        sdlTexture = cached->texture;
        opaque = opaque && cached->opaque;
        // SDL takes the blend mode from the texture when there is one, and from the renderer's
        // draw mode, set below, when there is none.
        SDL_SetTextureBlendMode(sdlTexture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // DrawImage may have left a tint or fade on this shared texture; here the colour comes
        // from the vertices.
        SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(sdlTexture, 255);
    }
    SDL_SetRenderDrawBlendMode(m_renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Leftover vertices are dropped, 7 becoming 6, since SDL refuses a count that is not a
    // multiple of three.
    SDL_RenderGeometry(m_renderer, sdlTexture, converted, static_cast<int>(vertices.size() / 3 * 3), nullptr,
                       0);
}

void RenderDevice::DrawText(std::string_view text, const TextStyle& style, Rect rect, float alpha)
{
    float opacity = style.color.a * alpha;
    if (opacity <= 0)
    {
        return;
    }
    // Rounded up, so a box 99.2 wide wraps at 100 and text that just fits is not broken for a lost
    // fraction.
    const TextRenderer::Block* block = m_text->Get(text, style, static_cast<int>(std::ceil(rect.width)));
    if (block == nullptr)
    {
        return;
    }
    // The alignment counts through a grid of three by three, row by row from the top left: 5 is
    // column 2, row 1, the right edge at middle height.
    int column = static_cast<int>(style.alignment) % 3;
    int row = static_cast<int>(style.alignment) / 3;
    float x = rect.x + (rect.width - block->width) * (column * 0.5f);
    // The block's upper edge with y still pointing up: in a box at y 100 and 50 high, a block of
    // 20 in the middle row has its top at 135, with 15 free on either side.
    float top = row == 0   ? rect.YMax()
                : row == 1 ? rect.y + (rect.height + block->height) / 2
                           : rect.y + block->height;
    // Whole pixels keep the glyphs as sharp as the font library made them.
    SDL_Rect target { static_cast<int>(std::floor(x + 0.5f)), static_cast<int>(std::floor(FlipY(top) + 0.5f)),
                      block->width, block->height };
    // The block was rasterised without the colour's alpha, so a fading label keeps reusing one
    // cached block.
    SDL_SetTextureAlphaMod(block->texture, Color { 1, 1, 1, opacity }.A8());
    SDL_RenderCopy(m_renderer, block->texture, nullptr, &target);
}

Vector2 RenderDevice::MeasureText(std::string_view text, const TextStyle& style)
{
    return m_text->Measure(text, style);
}

Result<Texture> RenderDevice::ReadPixels() const
{
    Vector2 size = Size();
    Texture frame;
    frame.name = "frame";
    frame.width = static_cast<int>(size.x);
    frame.height = static_cast<int>(size.y);
    frame.pixels.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4);
    // SDL carries out what is still queued before reading, so this works in the middle of a frame.
    // The byte order is the one Upload expects, so the result can be drawn again as a picture.
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.pixels.data(),
                             frame.width * 4) != 0)
    {
        return Result<Texture>::Fail(std::string("cannot read the frame's pixels: ") + SDL_GetError());
    }
    return Result<Texture>::Ok(std::move(frame));
}

Status RenderDevice::SavePng(const std::string& path) const
{
    Result<Texture> frame = ReadPixels();
    if (!frame)
    {
        return frame.Propagate();
    }
    // A failed read is passed on unchanged above; a failed write gets the path added.
    Status written = WritePngFile(frame.Value(), path);
    if (!written)
    {
        return Status::Fail("cannot write " + path + ": " + written.Error());
    }
    return Status::Ok();
}

} // namespace engine
