#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/Tamsel/Audio/AudioCategory.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

/// A mute toggle of the home screen: a click of the button on its object inverts the sound or
/// the music flag (`Audio::ToggleSound` / `ToggleMusic`), and `icon` shows `onSprite` or
/// `offSprite` after every state event. At start it applies the stored flag (`LoadSoundState` /
/// `LoadMusicState`), so a flag saved in an earlier run takes effect when the home screen opens.
class AudioToggle : public engine::Behaviour {
public:
    Tamsel::AudioCategory channel = Tamsel::AudioCategory::SoundEffect;
    engine::Ref<engine::Image> icon;
    std::shared_ptr<engine::Sprite> onSprite;
    std::shared_ptr<engine::Sprite> offSprite;

    /// Whether the icon shows the enabled state.
    bool showsEnabled() const { return showsEnabled_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Show(bool enabled);
    engine::Event<bool>& StateEvent() const;
    engine::Event<bool>::Token token_ = 0;
    bool showsEnabled_ = true;
};
