/*
 * Turns presses of A on controllers into touches for the input system. Update first ends the
 * touches of pads that let go or vanished, then begins one for each new press at a place picked by
 * FreeSpot. `held_` carries id and position from Began to the matching Ended.
 */
#include "game/App/PadFingers.h"

#include <algorithm>
#include <limits>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace {
/// Touch ids of pad fingers, far from the platform's and the scripts'.
constexpr long kPadTouchBase = -7000000;
}  // namespace

// Tries a 7 x 7 grid over the table area and keeps the point whose nearest finger is farthest
// away. With the default edges 0.15 and 0.85, i = 3 lies at half the screen width. `held_` is
// counted too, so spots given out earlier in the same Update are taken.
engine::Vector2 PadFingers::FreeSpot() const {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    std::vector<engine::Vector2> taken;
    for (const engine::Touch& t : engine::Input::system().touches()) taken.push_back(t.position);
    for (const Held& held : held_) taken.push_back(held.at);
    engine::Vector2 best((left + right) * 0.5f * w, (bottom + top) * 0.5f * h);
    float bestGap = -1;
    constexpr int kSteps = 6;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            const engine::Vector2 p((left + (right - left) * static_cast<float>(i) / kSteps) * w,
                                    (bottom + (top - bottom) * static_cast<float>(j) / kSteps) * h);
            float gap = std::numeric_limits<float>::max();
            for (const engine::Vector2& q : taken) gap = std::min(gap, (p - q).magnitude());
            // The small margin lets the earlier of two nearly equal points win, whatever the
            // rounding.
            if (gap > bestGap + 1e-3f) {
                best = p;
                bestGap = gap;
            }
        }
    return best;
}

void PadFingers::Update() {
    engine::InputSystem& in = engine::Input::system();
    // Lift the fingers of pads whose A came up or that went away.
    for (size_t i = 0; i < held_.size();) {
        const engine::Gamepad* pad = in.pad(held_[i].pad);
        if (pad && pad->button(engine::PadButton::A)) {
            ++i;
            continue;
        }
        in.PushTouch(held_[i].touch, engine::TouchPhase::Ended, held_[i].at);
        held_.erase(held_.begin() + static_cast<long>(i));
    }
    // Lifting comes before this check, so a finger held when input gets blocked can still end;
    // only new presses are turned away.
    if (in.gameInputBlocked()) return;
    for (const engine::Gamepad& pad : in.pads()) {
        if (!pad.buttonDown(engine::PadButton::A)) continue;
        if (std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.pad == pad.id; })) continue;
        // Subtracting the pad's id gives each pad its own touch: pad 2 gets -7000002.
        const Held h{pad.id, kPadTouchBase - pad.id, FreeSpot()};
        held_.push_back(h);
        in.PushTouch(h.touch, engine::TouchPhase::Began, h.at);
    }
}

void PadFingers::OnDisable() {
    // The engine may already be gone here, so it is asked for in a way that can yield null.
    if (auto* in =
            engine::Engine::currentOrNull() ? engine::Engine::current().GetSystem<engine::InputSystem>() : nullptr)
        for (const Held& h : held_) in->PushTouch(h.touch, engine::TouchPhase::Ended, h.at);
    held_.clear();
}
