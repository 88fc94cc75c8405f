// Keyboard and pad focus: Tab and the directions move it, Enter or a pad's A press it, Escape or
// B take the way back; the ring shows only after a key or pad press.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::MakeButton;
using ui_test::RecordingButton;
using ui_test::World;

namespace {

/// Three buttons in a column (Top, Middle, Bottom) and one at the right of Middle.
struct Menu {
    World w;
    Canvas* canvas = w.MakeCanvas();
    RecordingButton* top = MakeButton("Top", canvas, {0, 300});
    RecordingButton* middle = MakeButton("Middle", canvas, {0, 0});
    RecordingButton* right = MakeButton("Right", canvas, {350, 10});
    RecordingButton* bottom = MakeButton("Bottom", canvas, {0, -300});
    Menu() { w.Step(); }

    void Key(KeyCode k) {
        w.input->PushKey(k, true);
        w.Step();
        w.input->PushKey(k, false);
        w.Step();
    }
    void Pad(PadButton b, int pad = 7) {
        w.input->PushPadButton(pad, b, true);
        w.Step();
        w.input->PushPadButton(pad, b, false);
        w.Step();
    }
    std::string focused() const {
        Component* c = w.events->focus().focusedComponent();
        return c ? c->gameObject()->name : "";
    }
};

}  // namespace

TEST(UiFocus, TabWalksTheButtonsInReadingOrderAndShiftTabWalksBack) {
    Menu m;
    EXPECT_EQ(m.focused(), "");
    m.Key(KeyCode::Tab);  // the first press shows the focus on the first button
    EXPECT_EQ(m.focused(), "Top");
    EXPECT_TRUE(m.w.events->focus().ringVisible());
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        m.Key(KeyCode::Tab);
        seen.push_back(m.focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Middle", "Right", "Bottom", "Top"}));
    m.w.input->PushKey(KeyCode::LeftShift, true);
    m.Key(KeyCode::Tab);
    EXPECT_EQ(m.focused(), "Bottom");
    m.w.input->PushKey(KeyCode::LeftShift, false);
    EXPECT_EQ(m.top->clicks + m.middle->clicks + m.right->clicks + m.bottom->clicks, 0);
}

TEST(UiFocus, APadsAPressesTheFocusedButtonAndTheDpadMovesTheFocus) {
    Menu m;
    m.Pad(PadButton::DpadDown);  // shows the focus
    EXPECT_EQ(m.focused(), "Top");
    m.Pad(PadButton::DpadDown);
    EXPECT_EQ(m.focused(), "Middle");
    m.Pad(PadButton::DpadRight);
    EXPECT_EQ(m.focused(), "Right");
    m.Pad(PadButton::A);
    EXPECT_EQ(m.right->clicks, 1);
    EXPECT_EQ(m.right->downs, 1);
    EXPECT_EQ(m.right->ups, 1);
    EXPECT_EQ(m.middle->clicks, 0);
    m.Pad(PadButton::DpadLeft);
    m.Pad(PadButton::DpadDown);
    EXPECT_EQ(m.focused(), "Bottom");
    m.Pad(PadButton::DpadDown);  // nothing further down: the focus stays
    EXPECT_EQ(m.focused(), "Bottom");
    m.Key(KeyCode::Return);
    EXPECT_EQ(m.bottom->clicks, 1);
}

TEST(UiFocus, TheStickMovesOncePastHalfWayThenRepeatsWhileHeld) {
    Menu m;
    m.Pad(PadButton::DpadDown);
    m.w.input->PushPadAxis(7, PadAxis::LeftY, -0.9f);  // down
    m.w.Step();
    EXPECT_EQ(m.focused(), "Middle");
    m.w.StepSeconds(0.3);
    EXPECT_EQ(m.focused(), "Middle");
    m.w.StepSeconds(0.2);  // held past 0.4 s: one repeat
    EXPECT_EQ(m.focused(), "Bottom");
    m.w.input->PushPadAxis(7, PadAxis::LeftY, 0.0f);
    m.w.Step();
    m.w.input->PushPadAxis(7, PadAxis::LeftY, 0.8f);  // up
    m.w.Step();
    EXPECT_EQ(m.focused(), "Middle");
}

TEST(UiFocus, TheRingShowsOnlyForKeysAndPadsAndAFingerHidesIt) {
    Menu m;
    m.w.Tap({540, 960});  // a mouse or finger user: a click, no ring
    EXPECT_EQ(m.middle->clicks, 1);
    EXPECT_FALSE(m.w.events->focus().ringVisible());
    EXPECT_EQ(GameObject::Find("FocusRing"), nullptr);
    m.Key(KeyCode::DownArrow);
    EXPECT_TRUE(m.w.events->focus().ringVisible());
    GameObject* ring = GameObject::Find("FocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->transform()->parent(), m.top->transform());
    m.w.Tap({5, 5});  // a press anywhere hides it
    EXPECT_FALSE(m.w.events->focus().ringVisible());
    EXPECT_EQ(GameObject::Find("FocusRing"), nullptr);
    // Enter after that presses nothing (it is the screen's own key again); a move shows the
    // ring where the focus was.
    m.Key(KeyCode::Return);
    EXPECT_FALSE(m.w.events->focus().ringVisible());
    EXPECT_EQ(m.top->clicks, 0);
    m.Key(KeyCode::DownArrow);
    EXPECT_TRUE(m.w.events->focus().ringVisible());
    EXPECT_EQ(m.focused(), "Top");
}

TEST(UiFocus, EscapeAndBPressTheWayBackAndCoveredOrLockedButtonsTakeNoFocus) {
    Menu m;
    m.bottom->cancel = true;
    m.Key(KeyCode::Escape);
    EXPECT_EQ(m.bottom->clicks, 1);
    m.Pad(PadButton::B);
    EXPECT_EQ(m.bottom->clicks, 2);

    m.middle->interactable = false;
    m.right->navigable = false;
    World::MakeImage("Cover", m.canvas, {0, 300}, {400, 200});  // over Top
    m.w.Step();
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        m.Key(KeyCode::Tab);
        seen.push_back(m.focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Bottom", "Bottom", "Bottom"}));
}

TEST(UiFocus, WithNothingToFocusKeysDoNothingAndADefaultButtonTakesTheFirstPress) {
    Menu m;
    for (auto* b : {m.top, m.middle, m.right, m.bottom}) b->navigable = false;
    m.Key(KeyCode::Return);
    m.Key(KeyCode::Tab);
    EXPECT_EQ(m.focused(), "");
    EXPECT_EQ(m.top->clicks + m.middle->clicks + m.right->clicks + m.bottom->clicks, 0);

    m.middle->navigable = m.bottom->navigable = true;
    m.bottom->defaultAction = true;
    m.Pad(PadButton::A);
    EXPECT_EQ(m.bottom->clicks, 1);
    EXPECT_EQ(m.focused(), "Bottom");
}

TEST(UiFocus, AFocusedSliderTakesLeftAndRightAndPassesUpAndDown) {
    Menu m;
    auto* track = World::MakeImage("Volume", m.canvas, {0, -600}, {400, 40});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->SetValueWithoutNotify(0.5f);
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    m.w.Step();
    m.Key(KeyCode::Tab);
    m.w.events->focus().SetFocus(slider);
    m.Key(KeyCode::LeftArrow);
    m.Key(KeyCode::LeftArrow);
    m.Key(KeyCode::RightArrow);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[0], 0.4f, 1e-5f);
    EXPECT_NEAR(changes[1], 0.3f, 1e-5f);
    EXPECT_NEAR(changes[2], 0.4f, 1e-5f);
    m.Key(KeyCode::UpArrow);
    EXPECT_EQ(m.focused(), "Bottom");
    // A press on the track jumps to the point.
    m.w.Tap({540 - 100, 960 - 600});
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
}
