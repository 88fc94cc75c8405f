#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

namespace Wobbet {

/// An arena level's music: at start it plays `track` on the audio source of its own object. One
/// track and no draw, so the match's random stream is the same with or without music. It does
/// not look at the music flag; a Tamsel::MusicState on the same object, added before it, makes
/// the music follow the toggle (muted from the first frame when the flag is off).
class ArenaMusic : public engine::Behaviour {
public:
    /// The track (scene content).
    engine::Ref<engine::AudioClip> track;

protected:
    /// Throws std::logic_error naming the object when `track` is unset or the object has no source.
    void Start() override;
};

}  // namespace Wobbet
