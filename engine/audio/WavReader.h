#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Decoded PCM audio: interleaved signed 16-bit samples.
struct WavData {
    int channels = 0;   ///< 1 or 2
    int frequency = 0;  ///< samples a second per channel (Hz)
    std::vector<std::int16_t> samples;  ///< frames * channels values
    std::size_t frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

/// Reads RIFF/WAVE files holding integer PCM: 8-bit (unsigned) or 16-bit, mono or stereo, plain
/// or in the extensible wrapper. Everything else is rejected with an AudioError naming the file
/// and what is wrong with it.
class WavReader {
public:
    /// `source` names the data in error messages (usually the file path).
    static WavData Parse(std::span<const std::uint8_t> bytes, const std::string& source);
    static WavData ReadFile(const std::filesystem::path& path);
};

}  // namespace engine
