#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// How the device is opened.
enum class AudioDeviceMode {
    /// The system's default output; where none opens (no sound card), the in-memory device.
    Auto,
    /// Always the in-memory device, mixed only when Render is called (headless runs, tests).
    Loopback,
};

struct AudioDeviceSettings {
    AudioDeviceMode mode = AudioDeviceMode::Auto;
    /// Mix rate of the in-memory device (Hz).
    int sampleRate = 44100;
    /// How much of the in-memory mix stays readable through Recent (seconds).
    double historySeconds = 4.0;
};

/// The audio output: an OpenAL device and context. The in-memory (loopback) device mixes into a
/// buffer on demand, so a headless run hears exactly the time its simulated clock advanced and
/// tests can measure what came out. A real device mixes on its own in real time.
///
/// Voices (AudioVoice) made on a device must not outlive it; if they do, they fall silent.
class AudioDevice {
public:
    /// Opens the device; throws AudioError when neither a real nor an in-memory device opens.
    explicit AudioDevice(AudioDeviceSettings settings = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isLoopback() const;
    /// Output rate in Hz.
    int sampleRate() const;
    /// The device's name as OpenAL reports it.
    const std::string& name() const;

    /// In-memory device: mixes `seconds` of output (fractions of a frame carry over to the next
    /// call, so many small steps add up exactly). A real device ignores it.
    void Render(double seconds);
    /// In-memory device: mixes exactly `frames` sample frames.
    void RenderFrames(std::size_t frames);
    /// Sample frames mixed so far by Render.
    std::uint64_t renderedFrames() const;
    /// The most recent `seconds` of the in-memory mix (at most the history), oldest first, one
    /// channel: 0 left, 1 right. Empty for a real device.
    std::vector<float> Recent(double seconds, int channel = 0) const;

    /// Pauses or resumes a real device's output (the app going to the background).
    void SetPaused(bool paused);

    struct Impl;
    /// Backend state, for the audio module's own files.
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
