#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "game/PartyTools/TouchPair.h"
#include "game/Tamsel/Core/Singleton.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

/// The finger chooser's screen (a scene singleton). Everybody puts a finger on the screen and
/// each finger gets a circle in its colour; the start button runs a countdown in which a
/// highlight hops from circle to circle with a clock sound, never twice in a row on the same one,
/// and then one circle is chosen. The reset button reloads the scene.
///
/// Waiting: circles follow their fingers, a lifted finger loses its circle, a cancelled touch
/// keeps it; the start button shows with two touches or more. Counting down and result: touches
/// change nothing. The winner goes to the trace as `chooser` {winner: finger id}.
///
/// Past one winner (the default), `mode` picks several distinct winners, deals everybody into
/// teams of sizes that differ by at most one (each circle takes its team's colour and letter), or
/// gives everybody a place 1..n. The hop is the same in every mode.
class UIClassic : public Tamsel::Singleton<UIClassic> {
public:
    enum class Mode { OneWinner = 0, Winners = 1, Teams = 2, Order = 3 };

    /// Circle colours, shuffled once at start. A finger's colour is the entry at its finger id;
    /// ids past the end wrap around (id modulo the count), so every finger gets a colour. An
    /// empty list colours circles white.
    std::vector<engine::Color> colors;
    /// Start button; the scene binds its press to StartGame.
    engine::Ref<engine::GameObject> startBtn;
    /// Reset button; the scene binds its press to ResetGame.
    engine::Ref<engine::GameObject> resetBtn;
    /// Instructions shown while waiting for a start.
    engine::Ref<engine::GameObject> startGroup;
    /// Parent under which circles are made (a stretched rect on a screen-space canvas).
    engine::Ref<engine::RectTransform> touchItemHolder;
    /// Template of one circle (its root carries a TouchItem).
    engine::Prefab touchItem;
    /// Length of the hopping phase in seconds of scaled game time (default 5: nine hops).
    float countdownDuration = 5.0f;
    /// A game is running (set by StartGame, cleared by Reset).
    bool isGameStarted = false;
    /// A winner has been chosen; only a scene reload clears it.
    bool isGameOver = false;
    /// The live circles by the finger id of the touch that made them.
    std::map<int, TouchPair> touchPairs;
    /// What a game picks (default one winner).
    Mode mode = Mode::OneWinner;
    /// Winners in Mode::Winners (2..5; never more than the circles less one).
    int winnersWanted = 2;
    /// Teams in Mode::Teams (2..4; never more than the circles).
    int teams = 2;
    /// Team colours, one per team (at least 4).
    std::vector<engine::Color> teamColors;
    /// Marks every circle with its colour's number (telling circles apart without colour).
    bool colorBlindAid = false;
    /// Small type on the result: the game's seed (empty unless seeds are shown).
    engine::Ref<engine::Text> seedText;

    /// Bound to the start button: with two touches or more on the screen, plays the button sound
    /// and starts the countdown. Ignored while a game runs.
    void StartGame();
    /// Bound to the reset button: button sound, ad pacing, reload of the active scene.
    void ResetGame();
    /// More than one pair still has its circle.
    bool IsPlayable() const;
    /// Destroys every circle, forgets the pairs and goes back to waiting (isGameOver stays).
    void Reset();
    /// The countdown: 1 s, then (if still playable) borders on, 0.1 s, hops of 0.6 s while the
    /// duration lasts, one more 0.6 s, the winner. Scaled game time.
    engine::Routine StartCountdown();

    /// The colour a finger's circle gets: the entry at its finger id, and past the list a
    /// generated hue far from the colours of the circles on the screen.
    engine::Color ColorOf(int fingerId) const;
    /// Deals `n` players into `teamCount` teams at random: entry i is player i's team; team
    /// sizes differ by at most one.
    static std::vector<int> DealTeams(int n, int teamCount);
    /// A uniformly random order of 0..n-1.
    static std::vector<int> Shuffled(int n);

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr float kStep = 0.6f;

    void ShufflingColor();
    void UpdateUI();
    void UpdateTouch();
    void UpdateTouchPair();
    /// The pairs whose circle still exists, in finger-id order, leaving out `exceptId`.
    std::vector<TouchPair*> LivePairs(int exceptId = -1);
    /// The result of the modes past one winner.
    void ShowModeResult(const std::vector<TouchPair*>& finalists);
    std::vector<engine::Color> ColorsInUse() const;

    float duration_ = 0;
    float step_ = kStep;
    int lastId_ = -1;
    std::uint32_t seed_ = 0;
};
