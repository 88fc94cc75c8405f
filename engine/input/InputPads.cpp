// The game-controller half of the input system: pad events, the user's pad, rumble.
#include <algorithm>

#include "engine/core/Trace.h"
#include "engine/input/Input.h"

namespace engine {

// Only queues the event, like the other Push methods here; `down` carries the rumble flag, which
// ApplyPad reads back for this kind.
void InputSystem::PushPadConnected(int id, const std::string& name, bool rumble) {
    Pending p{Pending::Kind::PadConnect};
    p.pad = id;
    p.name = name;
    p.down = rumble;
    pending_.push_back(p);
}

void InputSystem::PushPadRemoved(int id) {
    Pending p{Pending::Kind::PadRemove};
    p.pad = id;
    pending_.push_back(p);
}

void InputSystem::PushPadButton(int id, PadButton button, bool down) {
    if (button == PadButton::Count) return;
    Pending p{Pending::Kind::PadButton};
    p.pad = id;
    p.code = static_cast<int>(button);
    p.down = down;
    pending_.push_back(p);
}

void InputSystem::PushPadAxis(int id, PadAxis axis, float value) {
    if (axis == PadAxis::Count) return;
    Pending p{Pending::Kind::PadAxis};
    p.pad = id;
    p.code = static_cast<int>(axis);
    // Relies on the triggers standing after the stick axes in PadAxis. A value of -0.2 stays as it
    // is on a stick but becomes 0 on a trigger.
    p.value = std::clamp(value, axis >= PadAxis::TriggerLeft ? 0.0f : -1.0f, 1.0f);
    pending_.push_back(p);
}

const Gamepad* InputSystem::pad(int id) const {
    for (const Gamepad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

Gamepad* InputSystem::MutablePad(int id) {
    for (Gamepad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

// A claim outlasts its pad: if pad 3 is claimed and goes away, the first pad stands in, and pad 3
// is the user's again once it reconnects under the same id.
int InputSystem::userPad() const {
    if (claimedUserPad_ >= 0 && pad(claimedUserPad_)) return claimedUserPad_;
    return pads_.empty() ? -1 : pads_.front().id;
}

bool InputSystem::Rumble(int id, float strength, float seconds) {
    const Gamepad* p = pad(id);
    if (!p || !p->rumble || !rumble_) return false;
    // The handler gets values already brought into range, and its refusal leaves lastRumblePad_
    // unchanged.
    if (!rumble_(id, std::clamp(strength, 0.0f, 1.0f), std::max(0.0f, seconds))) return false;
    lastRumblePad_ = id;
    return true;
}

void InputSystem::ApplyPad(const Pending& p) {
    using K = Pending::Kind;
    if (p.kind == K::PadRemove) {
        auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Gamepad& g) { return g.id == p.pad; });
        // Removing a pad that is not connected does nothing and emits no trace.
        if (it == pads_.end()) return;
        pads_.erase(it);
        Trace::Emit("pad", Json{{"id", p.pad}, {"connected", false}});
        return;
    }
    Gamepad* g = MutablePad(p.pad);
    // Any event but a removal creates the pad. One created by a button or axis has no rumble until
    // a connect event for the same id sets it.
    if (!g) {
        Gamepad fresh;
        fresh.id = p.pad;
        fresh.name = p.kind == K::PadConnect ? p.name : "Scripted pad";
        fresh.rumble = p.kind == K::PadConnect && p.down;
        pads_.push_back(fresh);
        g = &pads_.back();
        Trace::Emit("pad", Json{{"id", p.pad}, {"connected", true}, {"name", g->name}});
    }
    if (p.kind == K::PadConnect) {
        g->name = p.name;
        g->rumble = p.down;
    } else if (p.kind == K::PadButton) {
        const int i = p.code;
        // An edge is set only when the held state changes, so a repeated "down" gives no second
        // press. A press and release applied together leave both edges set and the button not
        // held.
        if (p.down && !g->held[i]) g->down[i] = true;
        if (!p.down && g->held[i]) g->up[i] = true;
        g->held[i] = p.down;
    } else if (p.kind == K::PadAxis) {
        g->axes[p.code] = p.value;
    }
}

}  // namespace engine
