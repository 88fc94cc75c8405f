#pragma once
#include "engine/core/Prefab.h"

namespace Wobbet {
class RankManager;
class UI;
}  // namespace Wobbet

namespace content {

/// One leaderboard row: a rounded strip tinted with the fighter's colour (outlined for the
/// user's fighter) with place, name and score.
engine::Prefab ArenaRankRowPrefab();

/// The arena HUD on its own canvas "HUD": level label (top), leaderboard with the user's extra
/// row (top left), restart button `RestartButton` and kill tally (top right), the attack button
/// `AttackButton` (bottom right), the kill flash and the boss alert overlay. Build it after the
/// match manager: the leaderboard's start hook ranks the fighters the manager gathered.
struct ArenaHud {
    Wobbet::UI* ui = nullptr;
    Wobbet::RankManager* ranks = nullptr;
};
ArenaHud BuildArenaHud();

/// The on-screen joystick "Player" on its own canvas (bottom left; drags start in the lower half).
void BuildArenaJoystick();

}  // namespace content
