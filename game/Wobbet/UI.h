#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vector2.h"
#include "game/Tamsel/Core/Singleton.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Wobbet {

/// The in-match HUD: the level label, the attack and restart buttons, the user's kill tally with
/// its kill flash, and the boss alert overlay (shown and hidden by GameManager).
class UI : public Tamsel::Singleton<UI> {
public:
    /// Flash shown when the user's fighter kills; re-activated on every kill so what it plays on
    /// activation starts again (scene-set).
    engine::Ref<engine::GameObject> scoredAlert;
    /// Boss warning overlay (scene-set).
    engine::Ref<engine::GameObject> bossAlert;
    /// Restart button (scene-set; bound to Restart at start).
    engine::Ref<engine::Button> restartLevel;
    /// Level label, "LEVEL n" with n the scene's build index + 1 (scene-set).
    engine::Ref<engine::Text> levelText;
    /// Kill tally icons of the user's fighter, in order (scene-set).
    std::vector<engine::Ref<engine::Image>> scores;
    /// A couch person's kill tally row (scene-set): a RectTransform root with the Text children
    /// "Name" and "Kills". One is made per person the first time they are shown (so a match
    /// nobody joins makes none), stacked from `personTallyAt` down by `personTallyStep`, under
    /// this HUD's object, anchored top right.
    engine::Prefab personTally;
    engine::Vector2 personTallyAt{-28, -306};
    float personTallyStep = 58.0f;

    /// The attack button: the user's fighter swings unless it is down or getting up.
    void Attack();
    /// Button sound, the ad pacing, then loads "Game_" + a random digit 0..9.
    void Restart();
    /// Re-triggers the kill flash and lights the first `score` tally icons (the kill count).
    void AlertScore(int score);
    /// Shows a tally row for each person who joined, with their kill count (see Couch).
    void ShowPeopleTally();

protected:
    void Start() override;

private:
    /// Persons 1..3's tally rows, index person - 1 (null until made).
    std::vector<engine::Ref<engine::GameObject>> personTallies_;
};

}  // namespace Wobbet
