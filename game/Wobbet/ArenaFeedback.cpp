#include "game/Wobbet/ArenaFeedback.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/services/Haptics.h"
#include "game/Tamsel/Audio/Audio.h"

namespace Wobbet {

void ArenaFeedback::Play(Tamsel::AudioList key) {
    if (onPlay.hasSubscribers()) onPlay.Invoke(key);
    if (!Tamsel::Audio::IsInitialized) return;
    Tamsel::Audio::Play(key, 1.0f);
}

void ArenaFeedback::Haptic() {
    engine::Haptics::LightImpact();
    // On a desktop the pulse is a short rumble of the user's pad, when it has a motor.
    if (auto* in = engine::Engine::current().GetSystem<engine::InputSystem>(); in && in->userPad() >= 0)
        in->Rumble(in->userPad(), 0.35f, 0.08f);
}

}  // namespace Wobbet
