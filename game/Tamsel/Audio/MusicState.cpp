/*
 * Turns music-flag events into a mute on its source, including the initial state requested at
 * start.
 */
#include "game/Tamsel/Audio/MusicState.h"

#include "engine/audio/AudioSource.h"
#include "game/Tamsel/Audio/Audio.h"

namespace Tamsel {

void MusicState::OnEnable() {
    token_ = Audio::onMusicStateChanged.Subscribe([this](bool enabled) { OnMusicStateChanged(enabled); });
}

void MusicState::OnDisable() {
    Audio::onMusicStateChanged.Unsubscribe(token_);
    token_ = 0;
}

void MusicState::Start() {
    // The source must be found before the load, because the handler ignores events while `src` is
    // null.
    src = GetComponent<engine::AudioSource>();
    Audio::instance()->LoadMusicState();
}

void MusicState::OnMusicStateChanged(bool enabled) {
    if (src) src->SetMute(!enabled);
}

}  // namespace Tamsel
