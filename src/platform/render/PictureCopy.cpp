/*
 * Copies part of an RGBA picture onto a 32-bit target whose words hold A R G B, stretching it by
 * nearest texel, and offers two helpers on whole pictures: a test for full opacity and an
 * averaging reduction. CopyPicture clips first, then lets Steps turn drawn columns and rows into
 * source positions, so the inner loops run without bounds checks. Pixels are overwritten with
 * their alpha carried along; nothing is blended. No state outlives a call.
 */
#include "platform/render/PictureCopy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// RGBA bytes read as one little-endian word hold A B G R from the top; the target wants A R G B.
inline std::uint32_t SwapRedBlue(std::uint32_t rgba)
{
    // Alpha and green stay in place while the outer two colours trade: bytes 10 20 30 FF read as
    // 0xFF302010 and become 0xFF102030.
    return (rgba & 0xFF00FF00u) | ((rgba >> 16) & 0xFFu) | ((rgba & 0xFFu) << 16);
}

inline std::uint32_t Texel(const std::uint8_t* row, int column)
{
    std::uint32_t value = 0;
    // memcpy because a byte pointer promises no alignment for a 32-bit read. The column is not
    // checked here.
    std::memcpy(&value, row + static_cast<size_t>(column) * 4, sizeof value);
    return value;
}

// 16.16 fixed-point steps through the source, starting half a step in: the pixel's centre.
struct Steps
{
    std::uint64_t step { 0 };
    std::uint64_t first { 0 };

    // `targetLength` must not be zero and `skipped` not negative. The step is rounded down, so the
    // last index still falls inside the source. Enlarging 2 to 4 gives step 0.5 and first 0.25:
    // positions 0.25, 0.75, 1.25, 1.75 read texels 0, 0, 1, 1.
    Steps(int sourceLength, int targetLength, int skipped)
        : step((static_cast<std::uint64_t>(sourceLength) << 16) / static_cast<std::uint64_t>(targetLength)),
          first(step / 2 + step * static_cast<std::uint64_t>(skipped))
    {}
    int At(int index) const
    {
        return static_cast<int>((first + step * static_cast<std::uint64_t>(index)) >> 16);
    }
};

} // namespace

PixelRect PixelRect::Intersect(const PixelRect& other) const
{
    int left = std::max(x, other.x);
    int top = std::max(y, other.y);
    int right = std::min(x + width, other.x + other.width);
    int bottom = std::min(y + height, other.y + other.height);
    // Rectangles that do not meet give a size of zero, never a negative one.
    return { left, top, std::max(0, right - left), std::max(0, bottom - top) };
}

void CopyPicture(const Texture& source, PixelRect from, const PixelTarget& target, PixelRect to,
                 PixelRect clip)
{
    // What remains of `from` after this clip is stretched over the whole of `to`.
    from = from.Intersect({ 0, 0, source.width, source.height });
    if (from.IsEmpty() || to.IsEmpty() ||
        source.pixels.size() < static_cast<size_t>(source.width) * static_cast<size_t>(source.height) * 4)
    {
        return;
    }
    PixelRect drawn = to.Intersect(clip).Intersect({ 0, 0, target.width, target.height });
    if (drawn.IsEmpty())
    {
        return;
    }
    // The scale comes from the full `to`, and the clipped-off part is only skipped, so clipping
    // never shifts the picture. With 100 texels over 200 pixels and 20 pixels cut at the left, the
    // first read is at 0.25 + 20 * 0.5 = 10.25, texel 10.
    const Steps columns(from.width, to.width, drawn.x - to.x);
    const Steps rows(from.height, to.height, drawn.y - to.y);
    const size_t sourcePitch = static_cast<size_t>(source.width) * 4;
    // At equal widths the step is exactly 1, so columns are consecutive and need no table.
    const bool sameWidth = from.width == to.width;
    // Where each drawn column reads from, worked out once for all rows.
    std::vector<int> reads;
    if (!sameWidth)
    {
        reads.resize(static_cast<size_t>(drawn.width));
        for (int i = 0; i < drawn.width; ++i)
        {
            reads[static_cast<size_t>(i)] = from.x + columns.At(i);
        }
    }
    const int firstColumn = from.x + columns.At(0);
    // No source row is -1, so the first pass always converts and sets `previous` before it can be
    // copied from.
    int previousRow = -1;
    std::uint32_t* previous = nullptr;
    for (int j = 0; j < drawn.height; ++j)
    {
        const int sourceRow = from.y + rows.At(j);
        // The target's pitch counts pixels, whereas `sourcePitch` counts bytes.
        std::uint32_t* out = target.pixels +
                             static_cast<size_t>(drawn.y + j) * static_cast<size_t>(target.pitch) +
                             static_cast<size_t>(drawn.x);
        // Enlarged pictures repeat rows: the row already converted is copied as it is.
        if (sourceRow == previousRow)
        {
            std::memcpy(out, previous, static_cast<size_t>(drawn.width) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint8_t* in = source.pixels.data() + static_cast<size_t>(sourceRow) * sourcePitch;
        if (sameWidth)
        {
            for (int i = 0; i < drawn.width; ++i)
            {
                out[i] = SwapRedBlue(Texel(in, firstColumn + i));
            }
        }
        else
        {
            for (int i = 0; i < drawn.width; ++i)
            {
                out[i] = SwapRedBlue(Texel(in, reads[static_cast<size_t>(i)]));
            }
        }
        previousRow = sourceRow;
        previous = out;
    }
}

bool IsOpaque(const Texture& texture)
{
    // One pass without a branch per texel: the alpha bytes of all texels and-ed together.
    const size_t count = texture.pixels.size() / 4;
    const std::uint8_t* data = texture.pixels.data();
    // Starts with all bits set, so a texture without pixels counts as opaque.
    std::uint32_t all = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i)
    {
        std::uint32_t value = 0;
        std::memcpy(&value, data + i * 4, sizeof value);
        all &= value;
    }
    return (all >> 24) == 0xFFu;
}

Texture ShrinkPicture(const Texture& source, int width, int height)
{
    // Anything but a true reduction returns an unchanged copy, even if just one side would grow;
    // the result can therefore differ from the requested size.
    if (width <= 0 || height <= 0 || width > source.width || height > source.height ||
        (width == source.width && height == source.height) ||
        source.pixels.size() < size_t(source.width) * size_t(source.height) * 4)
    {
        return source;
    }
    Texture shrunk { source.name, width, height,
                     std::vector<std::uint8_t>(size_t(width) * size_t(height) * 4) };
    const double stepX = double(source.width) / width;
    const double stepY = double(source.height) / height;
    // How much of source texel `k` the box [from, to) covers, along one axis.
    auto cover = [](double from, double to, int k) {
        // Shrinking 3 texels to 2 makes boxes 1.5 wide: the first covers texel 0 by 1 and texel 1
        // by 0.5.
        return std::max(0.0, std::min(to, k + 1.0) - std::max(from, double(k)));
    };
    for (int y = 0; y < height; ++y)
    {
        const double top = y * stepY;
        const double bottom = top + stepY;
        for (int x = 0; x < width; ++x)
        {
            const double left = x * stepX;
            const double right = left + stepX;
            double sum[4] {};
            for (int sy = int(top); sy < source.height && sy < bottom; ++sy)
            {
                const double wy = cover(top, bottom, sy);
                for (int sx = int(left); sx < source.width && sx < right; ++sx)
                {
                    const double w = wy * cover(left, right, sx);
                    const std::uint8_t* texel =
                        &source.pixels[(size_t(sy) * size_t(source.width) + size_t(sx)) * 4];
                    // Colours are weighted by alpha so that transparent texels do not tint the
                    // result. Opaque red beside transparent black averages to full red with alpha
                    // 127.5, stored as 128.
                    const double alpha = w * texel[3];
                    sum[0] += alpha * texel[0];
                    sum[1] += alpha * texel[1];
                    sum[2] += alpha * texel[2];
                    sum[3] += alpha;
                }
            }
            std::uint8_t* out = &shrunk.pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            const double area = stepX * stepY;
            for (int c = 0; c < 3; ++c)
            {
                // A fully transparent box has no weight to divide by and becomes black.
                out[c] = sum[3] > 0 ? std::uint8_t(std::lround(std::clamp(sum[c] / sum[3], 0.0, 255.0))) : 0;
            }
            out[3] = std::uint8_t(std::lround(std::clamp(sum[3] / area, 0.0, 255.0)));
        }
    }
    return shrunk;
}

} // namespace engine
