#pragma once
#include "game/Tamsel/Core/ManagerSingleton.h"

namespace Tamsel {

/// Starts the audio manager: the first one kept across scene loads runs `Audio::Init()`, which
/// creates the two sources once per run. A later one (in a scene started after the first)
/// destroys its own scene object and creates nothing.
class AudioInitiator : public ManagerSingleton<AudioInitiator> {
protected:
    void Awake() override;
};

}  // namespace Tamsel
