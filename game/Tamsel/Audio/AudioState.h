#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

namespace Tamsel {

/// Mirrors the sound flag onto the audio source of its own object: while enabled it follows
/// `Audio::onSoundStateChanged` (mute = not enabled). It does not read the stored flag itself,
/// so the source keeps its own mute setting until the next sound event.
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
