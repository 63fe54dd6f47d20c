#pragma once

#include "platform/media/AudioClip.h"
#include "platform/runtime/Result.h"

#include <filesystem>

namespace engine {

// Decodes a WAV, FLAC or Ogg Vorbis file (recognised by its content, not its name) into float
// samples. The clip's name is left empty for the caller. Safe on any thread.
Result<AudioClip> DecodeAudioFile(const std::filesystem::path& file);

} // namespace engine
