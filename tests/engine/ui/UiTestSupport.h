#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessWorld.h"

namespace ui_test {

/// A headless engine on a 60 Hz simulated clock with a logical screen, the UI systems, and the
/// trace and log lines it wrote; stepped frame first (the first step runs at t = 0).
struct World : wobbet_test::HeadlessWorld {
    explicit World(int width = 1080, int height = 1920)
        : HeadlessWorld({.tick = wobbet_test::ClockTick::AfterFrame, .firstFrame = false, .startEngine = false}) {
        engine::Screen::SetSize(width, height);
        Start();
        input = engine().GetOrAddSystem<engine::InputSystem>();
        events = engine::EventSystem::current();
    }
    ~World() override {
        Stop();
        engine::Screen::ResetSize();
    }
    /// A tap: down on the next frame, up on the one after.
    void Tap(engine::Vector2 p) {
        input->PushTap(p);
        Step(2);
    }
    /// What the UI drew in the last frame.
    const engine::DrawList2D& LastDrawList() const {
        if (auto* rs = engine::RenderSystem::Find()) return rs->lastDrawList();
        return engine::CanvasSystem::Get().ownDrawList();
    }

    /// A screen-space canvas scaled from the 1080x1920 reference.
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0, float match = 0) {
        auto* go = engine::GameObject::Create<engine::RectTransform>(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        go->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = match;
        engine::CanvasSystem::Get().Rebuild();
        return c;
    }
    /// A centre-anchored element of `size` with its centre at `pos` from the parent's centre.
    static engine::RectTransform* Element(const std::string& name, engine::Component* parent, engine::Vector2 pos,
                                          engine::Vector2 size) {
        auto* go = engine::GameObject::Create<engine::RectTransform>(name, parent->transform());
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    static engine::Image* MakeImage(const std::string& name, engine::Component* parent, engine::Vector2 pos,
                                    engine::Vector2 size) {
        return Element(name, parent, pos, size)->gameObject()->AddComponent<engine::Image>();
    }

    engine::InputSystem* input = nullptr;
    engine::EventSystem* events = nullptr;
};

/// A button that counts what reached it.
class RecordingButton : public engine::Button {
public:
    int downs = 0, ups = 0, clickCalls = 0, clicks = 0;
    void OnPointerDown() override {
        ++downs;
        Button::OnPointerDown();
    }
    void OnPointerUp() override {
        ++ups;
        Button::OnPointerUp();
    }
    void OnPointerClick() override {
        ++clickCalls;
        Button::OnPointerClick();
    }

protected:
    void Awake() override {
        Button::Awake();
        onClick.AddListener([this] { ++clicks; });
    }
};

inline RecordingButton* MakeButton(const std::string& name, engine::Component* parent, engine::Vector2 pos,
                                   engine::Vector2 size = {200, 100}) {
    auto* img = World::MakeImage(name, parent, pos, size);
    return img->gameObject()->AddComponent<RecordingButton>();
}

}  // namespace ui_test
