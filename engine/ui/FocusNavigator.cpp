/*
 * Picks which on-screen control keys and pads act on, and draws a ring around it. Process reads
 * the frame's actions, asks Candidates for the reachable controls and then submits one or moves
 * the focus through Step and SetFocus. The focus and the ring are separate state: a finger or
 * mouse press hides the ring but keeps the focus, and a control must have both before Press
 * submits it as the focused one. The ring is one reused object, made a child of the focused
 * control by ShowRing.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

/// A white rounded frame, nine-sliced: the focus ring (tinted when drawn).
std::shared_ptr<Sprite> RingSprite() {
    // Built on the first call and shared by every ring made later.
    static std::shared_ptr<Sprite> s = [] {
        constexpr int kSize = 96;
        constexpr float kRadius = 30, kWidth = 9;
        auto tex = Texture2D::Generate(kSize, kSize, [](int x, int y) {
            // Distance to a rounded square's edge, inset by half the stroke.
            const float half = kSize * 0.5f - kWidth * 0.5f - 1.0f;
            // Offset of the pixel's centre from the middle of the texture; the absolute value
            // folds the four quadrants into one.
            const float px = std::fabs(static_cast<float>(x) + 0.5f - kSize * 0.5f);
            const float py = std::fabs(static_cast<float>(y) + 0.5f - kSize * 0.5f);
            // Half is 42.5, so the corner arcs begin 12.5 px from the middle; both values are zero
            // along the straight sides' inner zone.
            const float qx = std::max(px - (half - kRadius), 0.0f), qy = std::max(py - (half - kRadius), 0.0f);
            const float outside = std::sqrt(qx * qx + qy * qy) +
                                  std::min(std::max(px - (half - kRadius), py - (half - kRadius)), 0.0f) - kRadius;
            // Negative inside the stroke. Pixel (90, 47) has px 42.5 and lies right on the
            // outline, so d is -4.5 and it is opaque; near the middle d is 37.5 and it is clear.
            const float d = std::fabs(outside) - kWidth * 0.5f;
            // Fades over one pixel to smooth the edge: d of -0.5 gives 1, 0 gives 0.5, and 0.5
            // gives 0.
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            return Color(1, 1, 1, a);
        });
        auto sp = Sprite::Create(tex, {}, {0.5f, 0.5f}, 100.0f, "FocusRing");
        // The arcs end 35.5 px from the texture's edge, so a 40 px border holds them whole and
        // leaves 16 straight pixels in the middle to stretch.
        sp->border = Vector4(40, 40, 40, 40);
        return sp;
    }();
    return s;
}

// Focusable does not derive from Component, so this casts across the object's bases; null stays
// null.
Component* AsComponent(Focusable* f) {
    return dynamic_cast<Component*>(f);
}

}  // namespace

std::optional<Vector2> FocusNavigator::ScreenCentre(Component* c) {
    if (!c) return std::nullopt;
    auto* rt = dynamic_cast<RectTransform*>(c->transform());
    if (!rt) return std::nullopt;
    Canvas* cv = nullptr;
    for (Transform* t = rt; t && !cv; t = t->parent())
        if (auto* k = t->gameObject()->GetComponent<Canvas>(); k && k->enabled()) cv = k->rootCanvas();
    if (!cv) return std::nullopt;
    auto q = cv->ScreenCorners(*rt);
    return (q[0] + q[2]) * 0.5f;
}

Focusable* FocusNavigator::focused() const {
    return dynamic_cast<Focusable*>(focused_.get());
}

std::vector<Focusable*> FocusNavigator::Candidates(const EventSystem& events) const {
    struct Item {
        Focusable* f;
        Vector2 c;
    };
    std::vector<Item> items;
    for (Focusable* f : FindObjectsOfType<Focusable>()) {
        if (!f->CanFocus()) continue;
        Component* comp = AsComponent(f);
        auto centre = ScreenCentre(comp);
        if (!centre) continue;
        GameObject* top = nullptr;
        // Drops a control that is covered at its centre, or whose centre hits nothing.
        if (events.HandlerAt(*centre, &top) != comp) continue;
        items.push_back({f, *centre});
    }
    // Reading order: rows (centres within 24 px of height) top to bottom, then left to right.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (std::fabs(a.c.y - b.c.y) > 24.0f) return a.c.y > b.c.y;
        return a.c.x < b.c.x;
    });
    std::vector<Focusable*> out;
    for (auto& i : items) out.push_back(i.f);
    return out;
}

Focusable* FocusNavigator::Step(const std::vector<Focusable*>& list, Focusable* from, InputAction a) const {
    if (list.empty()) return nullptr;
    auto it = std::find(list.begin(), list.end(), from);
    // A control that has left the list cannot be stepped from, so the walk starts over at the
    // first one.
    if (it == list.end()) return list.front();
    const long i = it - list.begin(), n = static_cast<long>(list.size());
    if (a == InputAction::Next) return list[static_cast<size_t>((i + 1) % n)];
    // Adding n keeps the index from going negative: from 0 of 4 controls, (0 + 4 - 1) % 4 gives 3.
    if (a == InputAction::Previous) return list[static_cast<size_t>((i + n - 1) % n)];
    // A direction: the nearest control that way, straight lines preferred over diagonals.
    Vector2 dir = a == InputAction::Up     ? Vector2(0, 1)
                  : a == InputAction::Down ? Vector2(0, -1)
                  : a == InputAction::Left ? Vector2(-1, 0)
                                           : Vector2(1, 0);
    auto here = ScreenCentre(AsComponent(from));
    if (!here) return from;
    Focusable* best = nullptr;
    float bestScore = 0;
    for (Focusable* f : list) {
        if (f == from) continue;
        auto c = ScreenCentre(AsComponent(f));
        if (!c) continue;
        const Vector2 d = *c - *here;
        const float along = d.x * dir.x + d.y * dir.y;
        // Skips controls behind this one or level with it, within a pixel.
        if (along <= 1.0f) continue;
        // As dir has length 1, this cross product is the sideways distance in pixels.
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Moving right, a control at offset (100, 0) scores 100 and one at (60, 30) scores 60 + 2
        // * 30 = 120, so the straight one wins though it is farther away. Equal scores keep the
        // earlier in the list.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = f;
            bestScore = score;
        }
    }
    return best ? best : from;
}

void FocusNavigator::Prepare() {
    if (ring_.get()) return;
    ConstructionScope scope;  // built like scene content: no trace of its hidden start
    MakeRing()->SetActive(false);
}

GameObject* FocusNavigator::MakeRing() {
    auto* go = GameObject::Create<RectTransform>("FocusRing");
    go->AddComponent<LayoutElement>()->ignoreLayout = true;
    auto* img = go->AddComponent<Image>();
    img->sprite = RingSprite();
    img->type = Image::Type::Sliced;
    img->color = Color(1.0f, 0.84f, 0.12f, 1);
    // The ring reaches past its control, so as a target it would catch presses meant for what lies
    // beside it.
    img->raycastTarget = false;
    ring_ = Ref<GameObject>(go);
    return go;
}

void FocusNavigator::SetFocus(Focusable* f) {
    Component* c = AsComponent(f);
    if (c != focused_.get()) {
        // Hidden while still under the old control; ShowRing moves it and turns it on again if
        // keys are in use.
        if (GameObject* r = ring_.get(); r && r->activeSelf()) r->SetActive(false);
        ringShown_ = false;
    }
    // Must be set before ShowRing, which takes the ring's parent from it.
    focused_ = Ref<Component>(c);
    auto* in = Engine::current().GetSystem<InputSystem>();
    ShowRing(c && in && in->navigatingByKeys());
}

void FocusNavigator::ShowRing(bool show) {
    Component* c = focused_.get();
    if (!c) show = false;
    if (show) {
        // As a child of the focused control the ring can be destroyed along with it, so a new one
        // is made when it is gone.
        GameObject* go = ring_.get() ? ring_.get() : MakeRing();
        if (go->transform()->parent() != c->transform()) {
            go->transform()->SetParent(c->transform(), false);
            auto* rt = static_cast<RectTransform*>(go->transform());
            rt->Stretch();
            // Reaches 14 units beyond each side: a 200 by 60 control gets a 228 by 88 ring.
            rt->SetOffsetMin({-14, -14});
            rt->SetOffsetMax({14, 14});
        }
    }
    if (GameObject* r = ring_.get()) {
        if (r->activeSelf() != show) r->SetActive(show);
    }
    ringShown_ = show && ring_.get();
}

void FocusNavigator::Process(InputSystem& input, EventSystem& events) {
    const InputActions& acts = input.actions();
    if (!input.navigatingByKeys()) {
        if (ringShown_) ShowRing(false);
        return;
    }
    if (!acts.any()) return;
    using A = InputAction;
    const bool move = acts.down(A::Up) || acts.down(A::Down) || acts.down(A::Left) || acts.down(A::Right) ||
                      acts.down(A::Next) || acts.down(A::Previous);
    const bool press = acts.down(A::Press), back = acts.down(A::Back);
    if (!move && !press && !back) return;
    // Gathered only once a relevant action went down, since it hit-tests every focusable control.
    const std::vector<Focusable*> list = Candidates(events);
    if (list.empty()) return;
    Focusable* cur = focused();
    // A covered or hidden control is ignored for this call, but focused_ still holds it.
    if (cur && std::find(list.begin(), list.end(), cur) == list.end()) cur = nullptr;

    // Back wins over Press, and Press over moves. Without a cancel control, Back falls through to
    // the other actions of the frame.
    if (back) {
        for (Focusable* f : list)
            if (f->isCancel()) {
                f->OnSubmit();
                return;
            }
    }
    if (press) {
        if (cur && ringShown_) {
            cur->OnSubmit();
            return;
        }
        // With no focus shown, Press is the screen's own (a tool's shortcut), or its default's.
        for (Focusable* f : list)
            if (f->isDefault()) {
                SetFocus(f);
                f->OnSubmit();
                return;
            }
        return;
    }
    if (!move) return;
    if (!cur || !ringShown_) {  // the first key press shows where the focus is
        SetFocus(cur ? cur : list.front());
        return;
    }
    // The control gets the directions first, so a slider can use left and right; Next and Previous
    // are not offered and always leave it.
    for (A a : {A::Up, A::Down, A::Left, A::Right})
        if (acts.down(a) && cur->OnFocusMove(a)) return;
    // One step a frame: when several actions go down together, the first in this order counts.
    A a = acts.down(A::Next)       ? A::Next
          : acts.down(A::Previous) ? A::Previous
          : acts.down(A::Up)       ? A::Up
          : acts.down(A::Down)     ? A::Down
          : acts.down(A::Left)     ? A::Left
                                   : A::Right;
    SetFocus(Step(list, cur, a));
}

}  // namespace engine
