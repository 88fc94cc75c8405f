#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

/// Keeps the finger chooser's instructions out from under the fingers: while a finger is down
/// inside the instructions' rect, they glide to the first of `places` that no finger covers,
/// and fade when every place is covered. The scene puts it on the instructions' element.
class InstructionDodge : public engine::Behaviour {
public:
    /// Anchored positions to try, the home position first.
    std::vector<engine::Vector2> places;
    /// The fade of the whole block.
    engine::Ref<engine::CanvasGroup> group;
    /// Alpha when every place is covered.
    float fadedAlpha = 0.18f;
    /// How fast the block glides and fades (fraction of the way per second, about).
    float speed = 9.0f;

    /// The place chosen now (index into `places`), -1 while faded.
    int place() const { return place_; }

protected:
    void Start() override;
    void Update() override;

private:
    bool Covered(engine::Vector2 anchored) const;
    int place_ = 0;
};
