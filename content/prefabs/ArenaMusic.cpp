#include "content/prefabs/ArenaMusic.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioMixerGroup.h"  // AudioSource.h needs it complete
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/Tamsel/Audio/MusicState.h"
#include "game/Wobbet/ArenaMusic.h"

namespace content {

engine::GameObject* PlaceArenaMusic() {
    auto* go = engine::GameObject::Create("BGM");
    auto* src = go->AddComponent<engine::AudioSource>();
    src->SetPlayOnAwake(false);
    src->SetLoop(true);
    // A little under the home music: the blows and splashes carry the match.
    src->SetVolume(0.45f);
    // The music flag first: its start mutes the source before the music starts (start hooks run
    // in creation order), so a muted start is traced as muted.
    go->AddComponent<Tamsel::MusicState>();
    go->AddComponent<Wobbet::ArenaMusic>()->track = engine::AudioClips::Load("MusicArena");
    return go;
}

}  // namespace content
