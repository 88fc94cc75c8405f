#pragma once
#include "engine/core/Event.h"
#include "game/Tamsel/Audio/AudioList.h"

namespace Wobbet {

/// The arena's one way to the audio manager and the haptics service, so the fighters never fail
/// where those are not set up (unit tests build bare scenes): a sound plays only once the audio
/// manager is initialised; a haptic pulse goes to the haptics service.
class ArenaFeedback {
public:
    /// Audio::Play(key, 1) when the audio manager is initialised; otherwise nothing.
    static void Play(Tamsel::AudioList key);
    /// A light-impact haptic pulse.
    static void Haptic();
    /// Raised for every sound the arena asks for, played or not (tests, tools).
    static inline engine::Event<Tamsel::AudioList> onPlay;
};

}  // namespace Wobbet
