/*
 * Makes immutable clips through two factories that share the private constructor: one passes on
 * what WavReader decoded, the other checks the shape of samples handed in by the caller first.
 * Both move the sample vector into the clip, so the PCM is not copied again inside them.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioError.h"
#include "engine/audio/WavReader.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(data)), channels_(channels), frequency_(frequency) {}

std::unique_ptr<AudioClip> AudioClip::FromWavFile(const std::filesystem::path& path) {
    WavData w = WavReader::ReadFile(path);
    return std::unique_ptr<AudioClip>(
        new AudioClip(path.stem().string(), std::move(w.samples), w.channels, w.frequency));
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples, int channels,
                                                  int frequency) {
    // This check comes first because the modulo further down divides by the channel count.
    if (channels != 1 && channels != 2) throw AudioError("clip '" + name + "': channels must be 1 or 2");
    if (frequency < 1000 || frequency > 384000) throw AudioError("clip '" + name + "': implausible frequency");
    // A partial frame would be lost in samples(), which rounds down: 5 values in stereo count as 2
    // frames while data() still holds 5.
    if (samples.empty() || samples.size() % static_cast<std::size_t>(channels) != 0)
        throw AudioError("clip '" + name + "': needs whole, non-empty sample frames");
    return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

}  // namespace engine
