#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;
class AudioVoice;

/// Plays audio clips from a scene object. Every sound it starts is traced as a `sound` event
/// with the clip's name as `key` and its `volume` (the source's volume for Play, the volume
/// scale for PlayOneShot), plus `"muted": true` while the source is muted.
///
/// The mix is two-dimensional: there is no listener, so spatialBlend, reverbZoneMix, priority,
/// the bypass switches and the output group are kept (and read back) but change nothing heard.
class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    AudioClip* clip() const { return clip_.get(); }
    /// Replacing the clip stops the main sound (one-shots run on).
    void SetClip(AudioClip* clip);
    AudioMixerGroup* outputAudioMixerGroup() const { return output_.get(); }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { output_ = group; }
    /// A muted source keeps playing, inaudibly.
    bool mute() const { return params_.mute; }
    void SetMute(bool on);
    bool bypassEffects() const { return bypassEffects_; }
    void SetBypassEffects(bool on) { bypassEffects_ = on; }
    bool bypassListenerEffects() const { return bypassListenerEffects_; }
    void SetBypassListenerEffects(bool on) { bypassListenerEffects_ = on; }
    bool bypassReverbZones() const { return bypassReverbZones_; }
    void SetBypassReverbZones(bool on) { bypassReverbZones_ = on; }
    /// Play the clip whenever the source becomes enabled (default true).
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    /// Loop the main sound (default false).
    bool loop() const { return params_.loop; }
    void SetLoop(bool on);
    /// 0 (highest) .. 256, default 128.
    int priority() const { return priority_; }
    void SetPriority(int p);
    /// 0..1, default 1.
    float volume() const { return params_.volume; }
    void SetVolume(float v);
    /// Playback speed and pitch together, 0..3, default 1.
    float pitch() const { return params_.pitch; }
    void SetPitch(float p);
    /// -1 (left) .. 1 (right), default 0; mono clips only.
    float panStereo() const { return params_.pan; }
    void SetPanStereo(float p);
    /// 0 (2D) .. 1 (3D), default 0.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b);
    /// 0..1.1, default 1.
    float reverbZoneMix() const { return reverbZoneMix_; }
    void SetReverbZoneMix(float m);

    /// Starts the clip from its beginning (restarts it when it runs). Needs an enabled source.
    void Play();
    /// Stops the main sound and every one-shot.
    void Stop();
    /// Plays `clip` once at volume * `volumeScale`; one-shots overlap and do not cut each other.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    /// Whether the main sound or a one-shot is running.
    bool isPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAttached() override;
    void OnDetached() override;

private:
    void Push();
    bool Playable(const char* what) const;
    static void TraceStart(const AudioClip& clip, float volume, bool muted);

    Ref<AudioClip> clip_;
    Ref<AudioMixerGroup> output_;
    struct Params {
        float volume = 1.0f, pitch = 1.0f, pan = 0.0f;
        bool mute = false, loop = false;
    } params_;
    bool bypassEffects_ = false, bypassListenerEffects_ = false, bypassReverbZones_ = false;
    bool playOnAwake_ = true;
    int priority_ = 128;
    float spatialBlend_ = 0.0f, reverbZoneMix_ = 1.0f;
    std::unique_ptr<AudioVoice> voice_;
};

}  // namespace engine
