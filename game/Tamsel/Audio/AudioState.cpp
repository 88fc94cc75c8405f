/*
 * Subscribes to sound-flag changes between enable and disable, turning each into a mute on the
 * cached source.
 */
#include "game/Tamsel/Audio/AudioState.h"

#include "engine/audio/AudioSource.h"
#include "game/Tamsel/Audio/Audio.h"

namespace Tamsel {

engine::AudioSource* AudioState::src() {
    if (!_src) _src = GetComponent<engine::AudioSource>();
    return _src.get();
}

void AudioState::OnEnable() {
    token_ = Audio::onSoundStateChanged.Subscribe([this](bool enabled) { OnSoundStateChanged(enabled); });
    // Changes made while disabled were not delivered, so the stored flag is applied by hand here.
    OnSoundStateChanged(Audio::Data::instance()->enableSound);
}

void AudioState::OnDisable() {
    Audio::onSoundStateChanged.Unsubscribe(token_);
    token_ = 0;
}

void AudioState::OnSoundStateChanged(bool enabled) {
    if (auto* s = src()) s->SetMute(!enabled);
}

}  // namespace Tamsel
