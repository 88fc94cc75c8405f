#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

namespace Tamsel {

/// Makes the audio source of its own object follow the music flag: at start it applies the
/// stored flag (through `Audio::LoadMusicState`, which also sets the manager's music source),
/// and while enabled it follows `Audio::onMusicStateChanged`.
class MusicState : public engine::Behaviour {
public:
    /// The source of this object, looked up at start.
    engine::Ref<engine::AudioSource> src;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnMusicStateChanged(bool enabled);
    engine::Event<bool>::Token token_ = 0;
};

}  // namespace Tamsel
