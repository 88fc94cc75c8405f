#include "game/Tamsel/Audio/AudioInitiator.h"

#include "game/Tamsel/Audio/Audio.h"

namespace Tamsel {

void AudioInitiator::Awake() {
    ManagerSingleton<AudioInitiator>::Awake();
    // A duplicate still gets here (its object goes at the end of the frame); Init runs once a run.
    Audio::Init();
}

}  // namespace Tamsel
