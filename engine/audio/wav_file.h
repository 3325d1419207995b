#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// RIFF/WAVE with 16-bit PCM, mono or stereo. Anything else, and any header that does not add up,
// is a FormatError that names the clip; the reader never trusts a size field it has not checked
// against the bytes it holds.
class WavFile {
public:
    static constexpr std::size_t MaxFileSize = 64u * 1024u * 1024u;

    static AudioClipPtr Parse(std::span<const std::uint8_t> bytes, const std::string& name);
    // The path is used as given: the caller resolves it inside the asset store. An unreadable
    // file is an engine::Error, a malformed one a FormatError.
    static AudioClipPtr Load(const std::filesystem::path& path);

    static std::vector<std::uint8_t> Encode(const AudioClip& clip);
    static void Save(const AudioClip& clip, const std::filesystem::path& path);
};

}  // namespace engine
