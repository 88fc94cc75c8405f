/*
 * Starts the level's track on the object's own audio source, checking source and track first, so
 * an incomplete scene fails at start with a message instead of staying silent.
 */
#include "game/Wobbet/ArenaMusic.h"

#include <stdexcept>

#include "engine/audio/AudioMixerGroup.h"  // AudioSource.h needs it complete
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace Wobbet {

void ArenaMusic::Start() {
    auto* source = GetComponent<engine::AudioSource>();
    if (source == nullptr) throw std::logic_error("ArenaMusic on '" + name() + "' needs an audio source on its object");
    if (!track) throw std::logic_error("ArenaMusic on '" + name() + "': field 'track' is not set");
    source->SetClip(track.get());
    source->Play();
}

}  // namespace Wobbet
