#include "game/Wobbet/ArenaFeedback.h"

#include "engine/services/Haptics.h"
#include "game/Tamsel/Audio/Audio.h"

namespace Wobbet {

void ArenaFeedback::Play(Tamsel::AudioList key) {
    if (onPlay.hasSubscribers()) onPlay.Invoke(key);
    if (!Tamsel::Audio::IsInitialized) return;
    Tamsel::Audio::Play(key, 1.0f);
}

void ArenaFeedback::Haptic() { engine::Haptics::LightImpact(); }

}  // namespace Wobbet
