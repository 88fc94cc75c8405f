/*
 * Plays one voice's sounds through OpenAL sources, one for the main sound and a growing pool for
 * one-shots. The voice lists itself with its device when made and leaves that list when destroyed.
 * Calls that touch sources first check device_, then make the device's context current, because
 * OpenAL calls act on the current context. After Detach, device_ is null and playback calls do
 * nothing.
 */
#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"

namespace engine {
namespace {
ALuint NewSource() {
    // Clears an error left by earlier calls, so the check below sees only the result of
    // alGenSources.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) throw AudioError("audio: out of voices");
    // Relative to the listener at a fixed distance: the position only pans.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    // The default maximum gain is 1, which would hold a full-volume one-shot with a scale of 2
    // down to 1.
    alSourcef(s, AL_MAX_GAIN, 16.0f);
    return s;
}
}  // namespace

AudioVoice::AudioVoice(AudioDevice& device) : device_(&device) { device.impl().voices.push_back(this); }

AudioVoice::~AudioVoice() {
    if (!device_) return;
    auto& voices = device_->impl().voices;
    // Must come before Detach, which clears the device_ pointer this list is reached through.
    voices.erase(std::remove(voices.begin(), voices.end(), this), voices.end());
    Detach();
}

void AudioVoice::Detach() {
    if (!device_) return;
    device_->impl().MakeCurrent();
    if (main_) {
        alSourceStop(main_);
        alDeleteSources(1, &main_);
    }
    for (Shot& s : shots_) {
        alSourceStop(s.source);
        alDeleteSources(1, &s.source);
    }
    main_ = 0;
    shots_.clear();
    device_ = nullptr;
}

void AudioVoice::Apply(unsigned source, float scale, bool loop) const {
    const float gain = params_.mute ? 0.0f : std::clamp(params_.volume, 0.0f, 1.0f) * std::max(0.0f, scale);
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, std::clamp(params_.pitch, 0.0f, 3.0f));
    const float pan = std::clamp(params_.pan, -1.0f, 1.0f);
    // Keeps the source on a unit circle in front of the listener: pan 0.6 gives (0.6, 0, -0.8),
    // still at distance 1.
    alSource3f(source, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool AudioVoice::Playing(unsigned source) const {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioVoice::SetParams(const VoiceParams& p) {
    params_ = p;
    if (!device_) return;
    device_->impl().MakeCurrent();
    if (main_) Apply(main_, 1.0f, params_.loop);
    for (const Shot& s : shots_) Apply(s.source, s.scale, false);
}

void AudioVoice::Play(const AudioClip& clip) {
    if (!device_) return;
    auto& d = device_->impl();
    const ALuint buf = d.BufferFor(clip);
    d.MakeCurrent();
    if (!main_) main_ = NewSource();
    // OpenAL refuses to change the buffer of a playing source, so it is stopped first.
    alSourceStop(main_);
    alSourcei(main_, AL_BUFFER, static_cast<ALint>(buf));
    Apply(main_, 1.0f, params_.loop);
    alSourcePlay(main_);
}

void AudioVoice::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!device_) return;
    auto& d = device_->impl();
    const ALuint buf = d.BufferFor(clip);
    d.MakeCurrent();
    Shot* slot = nullptr;
    for (Shot& s : shots_)
        if (!Playing(s.source)) {
            slot = &s;
            break;
        }
    if (!slot && static_cast<int>(shots_.size()) < kMaxOneShots) {
        // If NewSource throws, nothing has been added yet and the pool is unchanged.
        shots_.push_back({NewSource(), 1.0f, 0});
        slot = &shots_.back();
    }
    // Reached only with a full pool, so there is a minimum to find. With orders 0 to 15 running,
    // the shot with order 0 is cut off and takes order 16.
    if (!slot) slot = &*std::min_element(shots_.begin(), shots_.end(),
                                         [](const Shot& a, const Shot& b) { return a.order < b.order; });
    slot->scale = volumeScale;
    slot->order = nextOrder_++;
    alSourceStop(slot->source);
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buf));
    Apply(slot->source, slot->scale, false);
    alSourcePlay(slot->source);
}

void AudioVoice::StopMain() {
    if (!device_ || !main_) return;
    device_->impl().MakeCurrent();
    alSourceStop(main_);
}

void AudioVoice::Stop() {
    if (!device_) return;
    device_->impl().MakeCurrent();
    if (main_) alSourceStop(main_);
    // Stopped sources stay in the pool, where PlayOneShot finds them free.
    for (const Shot& s : shots_) alSourceStop(s.source);
}

bool AudioVoice::mainPlaying() const {
    if (!device_ || !main_) return false;
    device_->impl().MakeCurrent();
    return Playing(main_);
}

int AudioVoice::oneShotsPlaying() const {
    if (!device_) return 0;
    device_->impl().MakeCurrent();
    int n = 0;
    for (const Shot& s : shots_) n += Playing(s.source) ? 1 : 0;
    return n;
}

bool AudioVoice::isPlaying() const { return mainPlaying() || oneShotsPlaying() > 0; }

}  // namespace engine
