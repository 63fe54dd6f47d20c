#include "platform/render/PictureCopy.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// RGBA bytes read as one little-endian word hold A B G R from the top; the target wants A R G B.
inline std::uint32_t SwapRedBlue(std::uint32_t rgba)
{
    return (rgba & 0xFF00FF00u) | ((rgba >> 16) & 0xFFu) | ((rgba & 0xFFu) << 16);
}

inline std::uint32_t Texel(const std::uint8_t* row, int column)
{
    std::uint32_t value = 0;
    std::memcpy(&value, row + static_cast<size_t>(column) * 4, sizeof value);
    return value;
}

// 16.16 fixed-point steps through the source, starting half a step in: the pixel's centre.
struct Steps
{
    std::uint64_t step { 0 };
    std::uint64_t first { 0 };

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
    return { left, top, std::max(0, right - left), std::max(0, bottom - top) };
}

void CopyPicture(const Texture& source, PixelRect from, const PixelTarget& target, PixelRect to,
                 PixelRect clip)
{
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
    const Steps columns(from.width, to.width, drawn.x - to.x);
    const Steps rows(from.height, to.height, drawn.y - to.y);
    const size_t sourcePitch = static_cast<size_t>(source.width) * 4;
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
    int previousRow = -1;
    std::uint32_t* previous = nullptr;
    for (int j = 0; j < drawn.height; ++j)
    {
        const int sourceRow = from.y + rows.At(j);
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
    std::uint32_t all = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i)
    {
        std::uint32_t value = 0;
        std::memcpy(&value, data + i * 4, sizeof value);
        all &= value;
    }
    return (all >> 24) == 0xFFu;
}

} // namespace engine
