#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Whirlo {

class UISpin;

/// What the spinner adds around one spin, all off until the player turns it on: the pick's seed
/// on the result card, the winner leaving the wheel (elimination rounds) with an undo, and the
/// final-winner card when one entry is left. Every result goes to this visit's history.
class SpinnerRound : public engine::Behaviour {
public:
    /// The wheel's name ("" the standard wheel) and its full entries (the round starts from them).
    std::string wheelName;
    std::vector<std::string> wheelEntries;
    /// The spin controller to listen to.
    engine::Ref<UISpin> spin;
    /// Small type on the result card: the pick's seed (empty unless seeds are shown).
    engine::Ref<engine::Text> seedText;
    /// On the result card: shown when the winner left the wheel; puts it back.
    engine::Ref<engine::Button> undoBtn;
    /// On the result card: how many entries are left in the round.
    engine::Ref<engine::Text> roundText;
    /// The final-winner card, its winner's name and its button for a new round.
    engine::Ref<engine::GameObject> finalCard;
    engine::Ref<engine::Text> finalText;
    engine::Ref<engine::Button> newRoundBtn;

    /// Wires the spin's hooks and the buttons (call once the fields are set).
    void Bind();
    void Undo();
    void NewRound();
    std::uint32_t seed() const { return seed_; }

private:
    void OnSpin();
    void OnResult(const std::string& label);
    std::uint32_t seed_ = 0;
};

}  // namespace Whirlo
