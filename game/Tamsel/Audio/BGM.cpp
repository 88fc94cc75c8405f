/*
 * Picks one clip at start and plays it, once a source and a non-empty list are confirmed.
 */
#include "game/Tamsel/Audio/BGM.h"

#include <stdexcept>

#include "engine/audio/AudioMixerGroup.h"  // AudioSource.h needs it complete
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace Tamsel {

void BGM::Start() {
    audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) throw std::logic_error("BGM on '" + name() + "' needs an audio source on its object");
    if (bgms.empty()) throw std::logic_error("BGM on '" + name() + "': field 'bgms' needs at least one clip");
    // The size is the upper bound, so the index relies on Range excluding it: three clips give 0,
    // 1 or 2.
    const int r = engine::Random::Range(0, static_cast<int>(bgms.size()));
    audioSource->SetClip(bgms[static_cast<std::size_t>(r)].get());
    audioSource->Play();
}

}  // namespace Tamsel
