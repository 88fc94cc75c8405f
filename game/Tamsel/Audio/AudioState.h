#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

namespace Tamsel {

/// Mirrors the sound flag onto the audio source of its own object: when enabled it applies the
/// stored flag (`Audio.Data.enableSound`), so a source opened with sound already off starts
/// muted, and while enabled it follows `Audio::onSoundStateChanged` (mute = not enabled). Every
/// scene source that plays effects carries one.
class AudioState : public engine::Behaviour {
public:
    /// The source of this object, looked up on first use and cached (null when there is none).
    engine::AudioSource* src();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSoundStateChanged(bool enabled);
    engine::Ref<engine::AudioSource> _src;
    engine::Event<bool>::Token token_ = 0;
};

}  // namespace Tamsel
