#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class AudioClip;
class AudioDevice;

/// Playback settings shared by a voice's main sound and its one-shots.
struct VoiceParams {
    float volume = 1.0f;  ///< 0..1
    float pitch = 1.0f;   ///< playback speed, 0..3 (2 = an octave up and twice as fast)
    float pan = 0.0f;     ///< -1 left .. 1 right (mono clips only)
    bool mute = false;    ///< plays on, silently
    bool loop = false;    ///< main sound only
};

/// The playing side of one audio source: a main sound (Play/Stop, may loop) and a small pool of
/// one-shots that overlap each other. Setting changes reach sounds already running, as they do
/// on the source they belong to.
class AudioVoice {
public:
    /// Most one-shots one voice runs at once; a further one replaces the oldest.
    static constexpr int kMaxOneShots = 16;

    explicit AudioVoice(AudioDevice& device);
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    const VoiceParams& params() const { return params_; }
    void SetParams(const VoiceParams& p);

    /// Starts `clip` as the main sound from its beginning (restarting it if it runs).
    void Play(const AudioClip& clip);
    /// Starts `clip` once at volume * `volumeScale`, beside whatever already plays.
    void PlayOneShot(const AudioClip& clip, float volumeScale);
    /// Stops the main sound and every one-shot.
    void Stop();
    /// Stops the main sound only (its clip was replaced).
    void StopMain();
    /// Whether the main sound or any one-shot is still running.
    bool isPlaying() const;
    bool mainPlaying() const;
    int oneShotsPlaying() const;
    /// False once the device has gone away (the voice is then silent).
    bool attached() const { return device_ != nullptr; }

private:
    friend class AudioDevice;
    struct Shot {
        unsigned source = 0;
        float scale = 1.0f;
        std::uint64_t order = 0;
    };
    void Detach();
    void Apply(unsigned source, float scale, bool loop) const;
    bool Playing(unsigned source) const;

    AudioDevice* device_;
    VoiceParams params_;
    unsigned main_ = 0;
    std::vector<Shot> shots_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
