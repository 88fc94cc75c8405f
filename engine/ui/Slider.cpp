/*
 * Turns pointer drags and left or right focus moves into a value from 0 to 1. Both go through
 * SetValue, which clamps and stores the value, moves the fill and handle anchors, then raises the
 * event. A press starts a drag that Update follows until release or disabling.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp would let NaN through, so non-finite input becomes 0 first; infinity also gives
    // 0, not 1.
    value_ = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    Show();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping, so dragging on past an end raises nothing more.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::Show() {
    if (RectTransform* f = fillRect.get()) f->SetAnchorMax({value_, f->anchorMax().y});
    if (RectTransform* h = handleRect.get()) {
        h->SetAnchorMin({value_, h->anchorMin().y});
        h->SetAnchorMax({value_, h->anchorMax().y});
    }
}

void Slider::OnPointerDown() {
    if (!interactable) return;
    dragging_ = true;
    FollowPointer();
}

void Slider::OnPointerUp() {
    if (dragging_) FollowPointer();
    dragging_ = false;
}

void Slider::Update() {
    if (dragging_) FollowPointer();
}

void Slider::FollowPointer() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    Canvas* cv = nullptr;
    for (Transform* t = rt; t && !cv; t = t->parent())
        if (auto* k = t->gameObject()->GetComponent<Canvas>(); k && k->enabled()) cv = k->rootCanvas();
    if (!cv) return;
    const auto q = cv->ScreenCorners(*rt);
    const float left = std::min(q[0].x, q[2].x), right = std::max(q[0].x, q[2].x);
    if (right - left < 1e-3f) return;
    const float x = Input::system().pointerPosition().x;
    // With left 100 and right 300, a pointer at 150 gives 0.25.
    SetValue((x - left) / (right - left));
}

bool Slider::OnFocusMove(InputAction direction) {
    if (!interactable) return false;
    if (direction == InputAction::Left) {
        // Snaps to multiples of step: from 0.23 with step 0.1, left gives 0.1 and right 0.3.
        SetValue(std::round((value_ - step) / step) * step);
        return true;
    }
    if (direction == InputAction::Right) {
        SetValue(std::round((value_ + step) / step) * step);
        return true;
    }
    return false;
}

}  // namespace engine
