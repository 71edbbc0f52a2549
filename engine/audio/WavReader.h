#pragma once
// Reads RIFF/WAVE files: PCM of 8, 16, 24 or 32 bits and 32-bit float, plain or in the extensible
// header, mono or stereo. Anything else, and any damaged file, gives one clear message and no
// data: a bad clip costs the game that sound, never a crash.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/WavData.h"

namespace sc {

class WavReader {
public:
    // Files above this size are refused before they are read.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

    // `source` names the file in the message, e.g. "sounds/click.wav: data chunk runs past the end".
    static std::optional<WavData> Parse(std::span<const std::uint8_t> bytes, std::string_view source,
                                        std::string& error);
    static std::optional<WavData> Load(const std::filesystem::path& path, std::string& error);
};

}  // namespace sc
