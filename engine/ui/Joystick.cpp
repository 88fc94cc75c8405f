/*
 * Turns touches, keys or a scripted value into a two-axis stick and draws it. The stick registers
 * with the event system when attached, which is how Get finds it by name. Process updates the held
 * finger first, then looks for a new one, then derives the axes; Draw and the axis getters only
 * read that state. Touch positions, the grab point and the knob offset are in screen pixels, so
 * canvas-unit radii go through PixelScale first.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Returns the first active match, else the first living inactive one, whose axes read 0. Null
// means no match or no event system.
Joystick* Joystick::Get(const std::string& name) {
    EventSystem* es = EventSystem::current();
    if (!es) return nullptr;
    Joystick* any = nullptr;
    for (Joystick* j : es->joysticks()) {
        if (!j->alive() || j->joystickName != name) continue;
        if (j->isActiveAndEnabled()) return j;
        if (!any) any = j;
    }
    return any;
}

void Joystick::OnAttached() {
    Graphic::OnAttached();
    CanvasSystem::Get();
    EventSystem::current()->RegisterJoystick(this);
}

// The engine or its event system may already be gone at this point, in which case there is nothing
// to unregister from.
void Joystick::OnDetached() {
    Graphic::OnDetached();
    if (Engine* e = Engine::currentOrNull())
        if (auto* es = e->GetSystem<EventSystem>()) es->UnregisterJoystick(this);
}

// Drops the finger and zeroes the axes so that no stale drag survives re-enabling. Process also
// calls this whenever it finds the stick inactive.
void Joystick::OnDisable() {
    finger_ = -1;
    knob_ = {};
    value_ = {};
}

float Joystick::PixelScale() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

Vector2 Joystick::RestCentre() const {
    bool visible = true;
    auto q = ScreenCorners(&visible);
    // The midpoint of opposite corners is the centre even when the rect is rotated.
    return (q[0] + q[2]) * 0.5f;
}

void Joystick::Process(InputSystem& input) {
    if (!isActiveAndEnabled()) {
        OnDisable();
        return;
    }
    const float r = baseRadius * PixelScale();
    const auto& touches = input.touches();
    if (finger_ >= 0) {
        auto t = std::find_if(touches.begin(), touches.end(), [&](const Touch& x) { return x.fingerId == finger_; });
        // A finger that has vanished from the touch list counts as released, so a missed end phase
        // cannot leave the stick held.
        if (t == touches.end() || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
            finger_ = -1;
            knob_ = {};
        } else {
            knob_ = Vector2::ClampMagnitude(t->position - origin_, r);
        }
    }
    // Tested separately from the block above, so a stick released this frame can be grabbed by a
    // new touch in the same frame.
    if (finger_ < 0) {
        const float top = dragAreaTop * CanvasSystem::Get().screenSize().y;
        EventSystem* es = EventSystem::current();
        for (const Touch& t : touches) {
            // Only a fresh touch can grab; sliding into the area does not. With a 1000 pixel high
            // screen and dragAreaTop 0.5, y must be below 500.
            if (t.phase != TouchPhase::Began || t.position.y >= top) continue;
            bool taken = false;
            for (Joystick* other : es->joysticks())
                if (other != this && other->finger_ == t.fingerId) taken = true;
            if (taken || es->IsPointerOverUI(t.position)) continue;
            finger_ = t.fingerId;
            origin_ = t.position;
            knob_ = {};
            break;
        }
    }

    Vector2 v;
    if (finger_ >= 0) {
        v = r > 0 ? knob_ / r : Vector2();
        // The dead zone cuts without rescaling: a length of 0.04 reads 0, while 0.06 stays 0.06 at
        // the default.
        if (v.magnitude() < deadZone) v = {};
    } else if (keyboard) {
        auto held = [&](KeyCode a, KeyCode b) { return input.key(a) || (arrows && input.key(b)); };
        v.x = (held(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) - (held(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f);
        v.y = (held(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f) - (held(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f);
        // Two keys give (1, 1), which is shortened to about (0.71, 0.71) so diagonals are no
        // stronger than straight pushes.
        v = Vector2::ClampMagnitude(v, 1.0f);
    }
    // Applied last so it wins over finger and keys. Each axis is clamped separately, so a scripted
    // (1, 1) keeps its full length.
    if (auto s = input.scriptedJoystick(joystickName))
        v = Vector2(std::clamp(s->x, -1.0f, 1.0f), std::clamp(s->y, -1.0f, 1.0f));
    value_ = v;
}

void Joystick::Draw(UIDrawContext& ctx) {
    if (finger_ < 0 && !showWhenIdle) return;
    const float px = PixelScale();
    const float r = baseRadius * px, kr = knobRadius * px;
    if (r <= 0) return;
    if (!ring_) ring_ = ProceduralTextures::Ring(128, 10, Color::white());
    if (!knob_tex_) knob_tex_ = ProceduralTextures::Circle(128, Color::white());
    Vector2 base = finger_ >= 0 ? origin_ : RestCentre();
    // With no finger down the knob is placed from the axes, so keys and scripted input visibly
    // move it.
    Vector2 knob = base + (finger_ >= 0 ? knob_ : value_ * r);
    Color c = DrawColor(ctx.groupAlpha);
    float idle = finger_ >= 0 ? 1.0f : 0.6f;
    const std::string& tag = gameObject()->name;
    ctx.list.SetNextTag(tag);
    ctx.list.AddQuad(Rect(base.x - r, base.y - r, 2 * r, 2 * r), Color(c.r, c.g, c.b, c.a * 0.45f * idle), ring_.get());
    ctx.list.SetNextTag(tag);
    ctx.list.AddQuad(Rect(knob.x - kr, knob.y - kr, 2 * kr, 2 * kr), Color(c.r, c.g, c.b, c.a * 0.8f * idle),
                     knob_tex_.get());
}

}  // namespace engine
