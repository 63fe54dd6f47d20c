#pragma once

#include "platform/media/AudioClip.h"
#include "platform/runtime/Result.h"

#include <cstddef>
#include <filesystem>

namespace engine {

// The most samples (frames × channels) one clip may hold: 2^25 floats, 128 MiB, over five minutes
// of 48 kHz stereo where a page speaks for seconds. A header claiming more is refused before any
// memory is taken, so a few bytes cannot ask for gigabytes.
constexpr std::size_t kMaxAudioSamples = std::size_t { 1 } << 25;

// Through libsndfile (sndfile.h).
//
// Decodes a WAV, FLAC or Ogg Vorbis file (recognised by its content, not its name) into float
// samples; refuses more than kMaxAudioSamples samples, claimed or read. The clip's name is left
// empty for the caller. Safe on any thread.
Result<AudioClip> DecodeAudioFile(const std::filesystem::path& file);

} // namespace engine
