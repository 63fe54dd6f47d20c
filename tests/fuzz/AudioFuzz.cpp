// The audio decoder (WAV, FLAC, Ogg Vorbis by content) on any bytes: a clip within the cap or a
// refusal with a reason.
#include "FuzzInput.h"
#include "platform/media/AudioFileDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Result<engine::AudioClip> decoded = engine::DecodeAudioFile(fuzz::AsFile(data, size, ".audio"));
    if (decoded)
    {
        const engine::AudioClip& clip = decoded.Value();
        if (clip.samples.size() > engine::kMaxAudioSamples || clip.channels <= 0 ||
            clip.samples.size() % static_cast<size_t>(clip.channels) != 0)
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
