/*
 * Links a button and an icon to the flag that `channel` selects: a click asks Audio to flip it,
 * and the icon follows only when the matching state event reaches Show.
 */
#include "game/App/AudioToggle.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Tamsel/Audio/Audio.h"

using Tamsel::Audio;
using Tamsel::AudioCategory;

engine::Event<bool>& AudioToggle::StateEvent() const {
    return channel == AudioCategory::SoundEffect ? Audio::onSoundStateChanged : Audio::onMusicStateChanged;
}

void AudioToggle::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener([this] {
            if (channel == AudioCategory::SoundEffect) Audio::instance()->ToggleSound();
            else Audio::instance()->ToggleMusic();
        });
}

void AudioToggle::OnEnable() { token_ = StateEvent().Subscribe([this](bool enabled) { Show(enabled); }); }

void AudioToggle::OnDisable() {
    StateEvent().Unsubscribe(token_);
    token_ = 0;
}

// The load waits for Start because OnEnable has subscribed by then, so a state event raised during
// it reaches Show.
void AudioToggle::Start() {
    if (channel == AudioCategory::SoundEffect) Audio::instance()->LoadSoundState();
    else Audio::instance()->LoadMusicState();
}

void AudioToggle::Show(bool enabled) {
    showsEnabled_ = enabled;
    if (icon) icon->sprite = enabled ? onSprite : offSprite;
}
