#pragma once
#include <memory>
#include <vector>

#include "engine/core/Prefab.h"

namespace engine {
class Sprite;
}
namespace Wobbet {
class FirstMatchHint;
class MatchManager;
}  // namespace Wobbet

namespace content {

/// Number of generated avatar pictures (more than the intro's ten slots, so draws differ).
inline constexpr int kAvatarCount = 16;

/// Cartoon faces drawn in code: `count` distinct pictures (background, skin, hair or hat, eyes
/// and mouth varied), registered with engine::Sprites as "Avatar_0", "Avatar_1", ...
std::vector<std::shared_ptr<engine::Sprite>> AvatarPictures(int count = kAvatarCount);

/// One player slot of the matchmaking intro: a rounded tile with the (hidden) avatar on it.
engine::Prefab ArenaMatchSlotPrefab();

/// The first match's how-to-play card on its own canvas "FirstMatchHint" (above the intro): a
/// full-screen dismiss button "HintOverlay" under a card with three steps, inactive until shown.
Wobbet::FirstMatchHint* BuildFirstMatchHint();

/// The matchmaking intro on its own canvas "Matchmaking" (on top of everything): the overlay
/// with its title, the counter and a 5 x 2 grid of slots, and the MatchManager that runs it,
/// with the first match's card (BuildFirstMatchHint) before it.
Wobbet::MatchManager* BuildArenaIntro();

}  // namespace content
