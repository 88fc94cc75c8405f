#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "game/Tamsel/Core/Singleton.h"

namespace engine {
class Button;
class SkinnedMeshRenderer;
class Text;
}  // namespace engine

namespace Wobbet {

/// The results screen, opened by GameManager 2 s after the match is decided: the winner on a
/// podium figure tinted with its colour under "#1 " and its name, the other fighters in score
/// order with the user's line highlighted and pulsing, a victory or defeat decoration, and
/// restart buttons.
class UIGameOver : public Tamsel::Singleton<UIGameOver> {
public:
    /// Text colour of the user's line in the results list.
    engine::Color playerHighlight{1.0f, 0.84f, 0.2f, 1.0f};
    /// The winner's podium figure; GameManager tints its material with the winner's colour.
    engine::Ref<engine::SkinnedMeshRenderer> dummyVictoryMesh;
    /// Winner label; GameManager writes "#1 " and the winner's name.
    engine::Ref<engine::Text> dummyVictoryName;
    /// The podium group, popped in by a scale tween when the panel opens.
    engine::Ref<engine::GameObject> dummyMVP;
    /// The results panel (inactive until the match ends).
    engine::Ref<engine::GameObject> gameOver;
    /// The camera that draws the podium into the panel's picture area; shown with the panel
    /// (optional).
    engine::Ref<engine::GameObject> podiumCamera;
    /// Every restart button of the panel (bound to RestartGame at start).
    std::vector<engine::Ref<engine::Button>> restartBtns;
    /// Shown on defeat, hidden on victory.
    std::vector<engine::Ref<engine::GameObject>> gameOverGroup;
    /// Shown on victory, hidden on defeat.
    std::vector<engine::Ref<engine::GameObject>> victoryGroup;
    /// One line per place from the second on: the fighter's name.
    std::vector<engine::Ref<engine::Text>> scoresResult;
    /// The place labels beside `scoresResult` (same indices; at least as many; never written).
    std::vector<engine::Ref<engine::Text>> ranksResult;
    /// Beside each line of `scoresResult` (same indices; optional, may be shorter): that
    /// fighter's kills, "1 kill" or "N kills"; the user's in `playerHighlight`.
    std::vector<engine::Ref<engine::Text>> killsResult;
    /// On the podium beside the winner's name (optional): the winner's kills.
    engine::Ref<engine::Text> dummyVictoryKills;
    /// The victory title ("VICTORY!"); with people joined it names the winner ("P2 WINS!").
    engine::Ref<engine::Text> victoryTitle;

    /// "1 kill", else "N kills" (N clamped at 0).
    static std::string KillsText(int kills);

    /// Button sound, then UI::Restart (which plays it once more).
    void RestartGame();
    /// Fills the results list: every fighter but the winner, by score, the user's line
    /// highlighted and its place label pulsing; stops at the last line. The kill labels (the
    /// lines' and the podium's) show each fighter's kills.
    void LoadScoreResult();
    /// Opens the panel: podium pop, win or lose sound, hides the joystick and the HUD, shows the
    /// victory or the defeat group. It also hides the fighters' floating name labels (world-space
    /// canvases), which would otherwise show through the podium picture.
    void GameOver(bool isVictory);

protected:
    void Start() override;
};

}  // namespace Wobbet
