/*
 * Translates touches into down, up and click calls on UI components, and finds the screen point
 * for a scripted tap on a named object. Early in the frame OnInput lays out the UI for fingers and
 * runs the joysticks; OnUIDispatch then handles key focus before touches. A touch that begins
 * leaves a Press record, which pairs its finger with the handler found at that moment, and the
 * record is removed before the handler hears of the release. Hit tests go through HandlerAt, which
 * asks the CanvasSystem for the graphics under a point, so the layout is rebuilt before they are
 * made here.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Component* FindPointerHandler(GameObject* go) {
    // The walk starts at the object itself and goes up, so a press on a button's label reaches the
    // button. A disabled handler is passed over and the search goes on above it.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            if (!c->alive() || !dynamic_cast<PointerHandler*>(c.get())) continue;
            // Only a Behaviour has an enabled state to check; a handler of another kind counts as
            // active.
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
            return c.get();
        }
    }
    return nullptr;
}

EventSystem::EventSystem() {
    input_ = Engine::current().GetOrAddSystem<InputSystem>();
    input_->SetButtonLocator(
        [this](const std::string& name, std::string& warning) { return LocateButton(name, warning); });
}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    // Called for its side effect: it creates both UI systems if needed, so that the lookup below
    // finds this one.
    CanvasSystem::Get();
    return e->GetSystem<EventSystem>();
}

Vector2 EventSystem::pointerPosition() const { return input_ ? input_->pointerPosition() : Vector2(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    auto* cs = CanvasSystem::Find();
    return cs ? cs->Raycast(p) : std::vector<RaycastResult>{};
}

// Looks at the front hit alone. If that element has no handler on it or above, the result is null
// even when a button lies underneath, while hitObject still names the blocking element.
Component* EventSystem::HandlerAt(Vector2 p, GameObject** hitObject) const {
    auto hits = RaycastAll(p);
    if (hitObject) *hitObject = hits.empty() ? nullptr : hits.front().gameObject;
    return hits.empty() ? nullptr : FindPointerHandler(hits.front().gameObject);
}

void EventSystem::OnInput() {
    // The layout matters here only to fingers (drag areas, the UI under a finger); without any, the
    // joysticks follow keys and scripts, and the frame's drawing lays the UI out anyway.
    if (!input_->touches().empty())
        if (auto* cs = CanvasSystem::Find()) cs->Rebuild();
    // The on-screen sticks are the game's: they hold still while it is paused.
    if (Engine::current().gamePaused()) return;
    // Processing a joystick may unregister others, so the loop runs over a copy. Membership is
    // tested before alive(), because an unregistered pointer may no longer be valid to
    // dereference.
    for (Joystick* j : std::vector<Joystick*>(joysticks_))
        if (std::find(joysticks_.begin(), joysticks_.end(), j) != joysticks_.end() && j->alive()) j->Process(*input_);
}

void EventSystem::OnSceneLoaded(Scene&) {
    focus_.Prepare();
}

void EventSystem::OnUIDispatch() {
    // Runs before the early return below, so keys and pads work in frames without touches.
    focus_.Process(*input_, *this);
    const std::vector<Touch> touches = input_->touches();
    if (touches.empty() && presses_.empty()) return;  // nothing to hit-test or release
    if (auto* cs = CanvasSystem::Find()) cs->Rebuild();

    // A press whose touch vanished without an end (input reset) is released without a click.
    for (size_t i = 0; i < presses_.size();) {
        int id = presses_[i].fingerId;
        bool present = std::any_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
        if (present) {
            ++i;
            continue;
        }
        // The record is copied and erased first, so pressedObject no longer reports it during
        // OnPointerUp. The index stays put because the next record slides into this slot.
        Press p = presses_[i];
        presses_.erase(presses_.begin() + static_cast<long>(i));
        if (auto* h = dynamic_cast<PointerHandler*>(p.handler.get())) h->OnPointerUp();
    }

    for (const Touch& t : touches) {
        auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.fingerId == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            if (it != presses_.end()) {  // a new touch reusing the id: the old press is over
                Press old = *it;
                presses_.erase(it);
                if (auto* h = dynamic_cast<PointerHandler*>(old.handler.get())) h->OnPointerUp();
            }
            GameObject* hit = nullptr;
            Component* handler = HandlerAt(t.position, &hit);
            // Stored even when no handler was found, so pressedObject can still name the element,
            // and stored before OnPointerDown so that the callback already sees the press.
            presses_.push_back({t.fingerId, Ref<Component>(handler), Ref<GameObject>(hit)});
            if (auto* h = dynamic_cast<PointerHandler*>(handler)) h->OnPointerDown();
            continue;
        }
        // Moves are ignored: a finger may slide off its handler and back and still click, since
        // only the release point is tested.
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
        if (it == presses_.end()) continue;
        Press p = *it;
        presses_.erase(it);
        Component* target = p.handler.get();
        auto* h = dynamic_cast<PointerHandler*>(target);
        if (!h) continue;
        // A press always ends with a release, even when its target was hidden meanwhile.
        h->OnPointerUp();
        // The handler is fetched again because OnPointerUp may have destroyed it. Pressing button
        // A and releasing over button B gives A its release but clicks neither.
        if (t.phase == TouchPhase::Ended && p.handler.get() && HandlerAt(t.position, nullptr) == target)
            h->OnPointerClick();
    }
}

GameObject* EventSystem::pressedObject(int fingerId) const {
    for (auto& p : presses_)
        if (p.fingerId == fingerId) return p.object.get();
    return nullptr;
}

std::optional<Vector2> EventSystem::LocateButton(const std::string& name, std::string& warning) const {
    GameObject* go = GameObject::Find(name);
    if (!go) {
        warning = "input: no active object named '" + name + "' to tap";
        return std::nullopt;
    }
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    Graphic* g = go->GetComponent<Graphic>();
    Canvas* cv = g ? g->canvas() : nullptr;
    // An object without a graphic, or whose graphic has no canvas, may still sit below an enabled
    // canvas, so the parents are searched too.
    if (!cv)
        for (Transform* t = go->transform(); t && !cv; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) cv = c->rootCanvas();
    if (!rt || !cv) {
        warning = "input: '" + name + "' is not on a canvas; nothing to tap";
        return std::nullopt;
    }
    if (auto* cs = CanvasSystem::Find()) cs->Rebuild();
    auto q = cv->ScreenCorners(*rt);
    // Opposite corners give the centre even for a rotated rect: (100, 50) and (300, 150) yield
    // (200, 100).
    Vector2 centre = (q[0] + q[2]) * 0.5f;

    // From here on only the warning varies; the centre is returned in every case, so the tap still
    // goes out.
    auto* button = go->GetComponent<Button>();
    if (!button) {
        warning = "input: '" + name + "' is not a button; the tap will not click it";
    } else if (!button->IsInteractable()) {
        warning = "input: button '" + name + "' is not interactable; the tap will not click it";
    } else {
        GameObject* top = nullptr;
        Component* handler = HandlerAt(centre, &top);
        if (!top)
            warning = "input: button '" + name + "' has no raycast target at its centre; the tap will not click it";
        else if (handler != button)
            warning = "input: button '" + name + "' is covered by '" + top->name + "'; the tap will not click it";
    }
    return centre;
}

void EventSystem::RegisterJoystick(Joystick* j) {
    // A second registration is ignored, which keeps a joystick from being processed twice a frame.
    if (std::find(joysticks_.begin(), joysticks_.end(), j) == joysticks_.end()) joysticks_.push_back(j);
}

void EventSystem::UnregisterJoystick(Joystick* j) {
    joysticks_.erase(std::remove(joysticks_.begin(), joysticks_.end(), j), joysticks_.end());
}

}  // namespace engine
