#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// Sound data in memory: 16-bit PCM, mono or stereo. Immutable once made; hold it as
/// Ref<AudioClip>. Clips of the app come from AudioClips::Load.
class AudioClip : public Object {
public:
    /// Decodes a WAV file (see WavReader); the clip is named after the file's stem.
    /// Throws AudioError naming the file.
    static std::unique_ptr<AudioClip> FromWavFile(const std::filesystem::path& path);
    /// A clip from interleaved samples (tests, generated tones). Throws AudioError on a bad shape.
    static std::unique_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                  int channels, int frequency);

    const std::string& name() const { return name_; }
    /// Duration in seconds.
    float length() const { return static_cast<float>(static_cast<double>(samples()) / frequency_); }
    /// Sample frames per channel.
    int samples() const { return static_cast<int>(data_.size() / static_cast<std::size_t>(channels_)); }
    int channels() const { return channels_; }
    /// Samples a second per channel (Hz).
    int frequency() const { return frequency_; }
    /// Interleaved samples, samples() * channels() values.
    const std::vector<std::int16_t>& data() const { return data_; }

private:
    AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency);
    std::string name_;
    std::vector<std::int16_t> data_;
    int channels_;
    int frequency_;
};

}  // namespace engine
