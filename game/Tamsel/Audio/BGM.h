#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

namespace Tamsel {

/// Scene music: at start, plays one clip of `bgms` picked uniformly at random on the audio
/// source of its own object. It does not look at the music flag; a MusicState on the same object
/// makes the music follow it.
class BGM : public engine::Behaviour {
public:
    /// The clips to pick from (scene content; at least one).
    std::vector<engine::Ref<engine::AudioClip>> bgms;

protected:
    /// Throws std::logic_error naming the object when `bgms` is empty or the object has no source.
    void Start() override;

private:
    engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace Tamsel
