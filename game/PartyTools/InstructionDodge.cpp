#include "game/PartyTools/InstructionDodge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

void InstructionDodge::Start() {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    if (places.empty() && rt) places.push_back(rt->anchoredPosition());
}

bool InstructionDodge::Covered(engine::Vector2 anchored) const {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    if (!rt) return false;
    // The rect's corners on the screen, shifted from where the block is now to `anchored`.
    const auto corners = rt->GetWorldCorners();
    const float sx = (corners[2].x - corners[0].x) / std::max(1e-3f, rt->size().x);
    const float sy = (corners[2].y - corners[0].y) / std::max(1e-3f, rt->size().y);
    const engine::Vector2 shift((anchored.x - rt->anchoredPosition().x) * sx,
                                (anchored.y - rt->anchoredPosition().y) * sy);
    // A finger's circle reaches some way past its touch point.
    const float margin = 70.0f * sx;
    for (const engine::Touch& t : engine::Input::touches()) {
        const float x = t.position.x - shift.x, y = t.position.y - shift.y;
        if (x >= corners[0].x - margin && x <= corners[2].x + margin && y >= corners[0].y - margin &&
            y <= corners[2].y + margin)
            return true;
    }
    return false;
}

void InstructionDodge::Update() {
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    if (!rt || places.empty()) return;
    // Stay put while the current place is free; otherwise the first free one.
    if (place_ < 0 || Covered(places[static_cast<size_t>(place_)])) {
        place_ = -1;
        for (size_t i = 0; i < places.size(); ++i)
            if (!Covered(places[i])) {
                place_ = static_cast<int>(i);
                break;
            }
    } else if (place_ > 0 && !Covered(places[0])) {
        place_ = 0;  // home again once the fingers leave it
    }
    const float k = 1.0f - std::exp(-speed * static_cast<float>(engine::Time::unscaledDeltaTime()));
    if (place_ >= 0) {
        const engine::Vector2 at = rt->anchoredPosition();
        const engine::Vector2 to = places[static_cast<size_t>(place_)];
        rt->SetAnchoredPosition(at + (to - at) * k);
    }
    if (group) {
        const float want = place_ >= 0 ? 1.0f : fadedAlpha;
        group->alpha += (want - group->alpha) * k;
    }
}
