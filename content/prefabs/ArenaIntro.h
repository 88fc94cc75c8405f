#pragma once
#include <memory>
#include <vector>

#include "engine/core/Prefab.h"

namespace engine {
class Sprite;
}
namespace Wobbet {
class MatchManager;
}

namespace content {

/// Number of generated avatar pictures (more than the intro's ten slots, so draws differ).
inline constexpr int kAvatarCount = 16;

/// Cartoon faces drawn in code: `count` distinct pictures (background, skin, hair or hat, eyes
/// and mouth varied), registered with engine::Sprites as "Avatar_0", "Avatar_1", ...
std::vector<std::shared_ptr<engine::Sprite>> AvatarPictures(int count = kAvatarCount);

/// One player slot of the matchmaking intro: a rounded tile with the (hidden) avatar on it.
engine::Prefab ArenaMatchSlotPrefab();

/// The matchmaking intro on its own canvas "Matchmaking" (on top of everything): the overlay
/// with its title, the counter and a 5 x 2 grid of slots, and the MatchManager that runs it.
Wobbet::MatchManager* BuildArenaIntro();

}  // namespace content
