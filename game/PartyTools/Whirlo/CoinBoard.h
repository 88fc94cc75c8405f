#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Whirlo {

class UICoin;

/// What the coin shows beyond its tallies: the landed face in big letters ("SUN!" or "MOON!"),
/// a strip of the last 20 flips, the current and the longest streak (kept across restarts, see
/// CoinHistory), a reset of tallies and history behind a confirmation, and a best-of-3 / best-of-5
/// match that announces its winner (off unless chosen). With seeds shown, each flip's seed.
class CoinBoard : public engine::Behaviour {
public:
    engine::Ref<UICoin> coin;
    /// The big word at the landing; empty while the coin is in the air.
    engine::Ref<engine::Text> resultWord;
    /// The strip's slots, oldest first, and the pictures they take (empty slot, face 0, face 1).
    std::vector<engine::Ref<engine::Image>> strip;
    std::shared_ptr<engine::Sprite> emptySlot, face0, face1;
    engine::Ref<engine::Text> streakText, matchText, seedText, modeText;
    engine::Ref<engine::Button> modeBtn, resetBtn, confirmYes, confirmNo;
    engine::Ref<engine::GameObject> confirmPanel;

    /// Wires the coin's hooks and the buttons and shows the kept history.
    void Bind();
    /// Best of 0 (off), 3 or 5 (the `coinBestOf` preference).
    static int bestOf();
    /// Off, best of 3, best of 5, off again.
    void NextMode();
    void AskReset();
    void ConfirmReset(bool yes);
    /// Wins of each face in the match under way.
    int wins(int face) const { return wins_[face == 1 ? 1 : 0]; }

private:
    void Drawn(int face);
    void Landed(int face);
    void ShowHistory();
    void ShowMatch(int winner);
    int wins_[2] = {0, 0};
    bool matchOver_ = false;
    std::uint32_t seed_ = 0;
};

}  // namespace Whirlo
