// The PNG decoder on any bytes: a picture within the caps or a refusal with a reason.
#include "FuzzInput.h"
#include "platform/media/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Result<engine::Texture> decoded = engine::DecodePngFile(fuzz::AsFile(data, size, ".png"));
    if (decoded)
    {
        const engine::Texture& texture = decoded.Value();
        const size_t pixels = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height);
        if (pixels > engine::kMaxPngPixels || texture.pixels.size() != pixels * 4)
        {
            __builtin_trap();
        }
    }
    else if (decoded.Error().empty())
    {
        __builtin_trap();
    }
    return 0;
}
