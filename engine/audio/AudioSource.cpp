/*
 * Turns a scene object's sound settings and calls into work for an AudioVoice, which is made on
 * attach if the audio system has a device and dropped on detach. The setters that affect the mix
 * store a bounded value in params_, and Push hands the whole set to the voice. Play and
 * PlayOneShot check that the source is enabled, trace the start, and only then look for a voice,
 * so a source without one still traces its sounds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {
/// A float as the trace writes it: whole numbers as integers, others by their shortest decimal
/// form (0.8f reads 0.8, not 0.800000011920929).
Json TraceNumber(float v) {
    // 1.0f is written as 1. The finite check and the size bound keep the cast to long long in
    // range.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9f) return static_cast<long long>(v);
    return ShortestDouble(v);
}
}  // namespace

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::OnAttached() {
    if (AudioDevice* d = AudioSystem::current().device()) voice_ = std::make_unique<AudioVoice>(*d);
}

void AudioSource::OnDetached() { voice_.reset(); }

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Push() {
    if (!voice_) return;
    VoiceParams p;
    p.volume = params_.volume;
    p.pitch = params_.pitch;
    p.pan = params_.pan;
    p.mute = params_.mute;
    p.loop = params_.loop;
    voice_->SetParams(p);
}

void AudioSource::SetClip(AudioClip* c) {
    // Setting the same clip again returns early, so it does not cut off the sound that is running.
    if (c == clip_.get()) return;
    clip_ = c;
    if (voice_) voice_->StopMain();
}

void AudioSource::SetMute(bool on) {
    params_.mute = on;
    Push();
}
void AudioSource::SetLoop(bool on) {
    params_.loop = on;
    Push();
}
void AudioSource::SetPriority(int p) { priority_ = std::clamp(p, 0, 256); }
void AudioSource::SetVolume(float v) {
    // clamp lets NaN through, so non-finite input is replaced before it: volume falls to silence,
    // even for infinity, while pitch falls back to normal speed.
    params_.volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    Push();
}
void AudioSource::SetPitch(float p) {
    params_.pitch = std::isfinite(p) ? std::clamp(p, 0.0f, 3.0f) : 1.0f;
    Push();
}
void AudioSource::SetPanStereo(float p) {
    params_.pan = std::isfinite(p) ? std::clamp(p, -1.0f, 1.0f) : 0.0f;
    Push();
}
void AudioSource::SetSpatialBlend(float b) { spatialBlend_ = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : 0.0f; }
void AudioSource::SetReverbZoneMix(float m) { reverbZoneMix_ = std::isfinite(m) ? std::clamp(m, 0.0f, 1.1f) : 1.0f; }

bool AudioSource::Playable(const char* what) const {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning(std::string("Can not ") + what + " a disabled audio source (" + name() + ")");
        return false;
    }
    return true;
}

void AudioSource::TraceStart(const AudioClip& clip, float volume, bool muted) {
    if (!Trace::enabled()) return;
    Json f{{"key", clip.name()}, {"volume", TraceNumber(volume)}};
    if (muted) f["muted"] = true;
    Trace::Emit("sound", f);
}

void AudioSource::Play() {
    AudioClip* c = clip_.get();
    if (!c || !Playable("play")) return;
    // Traced before the voice check and before any upload, so the event appears even when no
    // device exists or the device then refuses the clip.
    TraceStart(*c, params_.volume, params_.mute);
    if (!voice_) return;
    try {
        Push();
        voice_->Play(*c);
    } catch (const AudioError& e) {
        // A clip that cannot be played costs a warning and its sound; the caller carries on.
        Debug::LogWarning(e.what());
    }
}

// Leaves clip_ alone. The trace gets the bare scale: at source volume 0.5 and scale 0.8 it records
// 0.8, not 0.4.
void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c) {
        Debug::LogWarning("PlayOneShot was called with a null audio clip (" + name() + ")");
        return;
    }
    if (!Playable("play")) return;
    TraceStart(*c, volumeScale, params_.mute);
    if (!voice_) return;
    try {
        voice_->PlayOneShot(*c, volumeScale);
    } catch (const AudioError& e) {
        Debug::LogWarning(e.what());
    }
}

void AudioSource::Stop() {
    if (voice_) voice_->Stop();
}

bool AudioSource::isPlaying() const { return voice_ && voice_->isPlaying(); }

}  // namespace engine
