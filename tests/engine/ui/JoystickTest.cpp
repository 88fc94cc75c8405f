/*
 * Feeds a Joystick simulated keys, touches and scripted values and checks the direction it
 * reports. Each test builds its own Fixture, pushes input, steps the world so that the stick takes
 * the input in, and only then reads the stick. The sources are ranked: a held finger beats the
 * keys, and a scripted value replaces them until it is cleared.
 */
#include <gtest/gtest.h>

#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::MakeButton;
using ui_test::World;

namespace {
struct Fixture {
    World w{540, 960};  // canvas scale 0.5: the 150 radius is 75 screen pixels
    Canvas* canvas = w.MakeCanvas();
    Joystick* stick = nullptr;
    Fixture() {
        // Offset and size are canvas units, so at scale 0.5 the centre lands on screen pixel (270,
        // 480 - 300) = (270, 180).
        auto* rt = World::Element("Joystick", canvas, {0, -600}, {300, 300});
        stick = rt->gameObject()->AddComponent<Joystick>();
        w.Step();
    }
};
}  // namespace

TEST(Joystick, KeysDriveItOnADesktop) {
    Fixture f;
    ASSERT_EQ(Joystick::Get("Player"), f.stick);
    EXPECT_EQ(Joystick::Get("Enemy"), nullptr);
    f.w.input->PushKey(KeyCode::D, true);
    f.w.Step();
    EXPECT_FLOAT_EQ(f.stick->Horizontal(), 1);
    EXPECT_FLOAT_EQ(f.stick->Vertical(), 0);
    f.w.input->PushKey(KeyCode::UpArrow, true);
    f.w.Step();
    // Two held keys give a vector of length 1, not (1, 1): 1 / sqrt(2) = 0.7071 on each axis.
    EXPECT_NEAR(f.stick->Horizontal(), 0.70710678f, 1e-5f);
    EXPECT_NEAR(f.stick->Vertical(), 0.70710678f, 1e-5f);
    f.w.input->PushKey(KeyCode::D, false);
    f.w.input->PushKey(KeyCode::A, true);
    f.w.input->PushKey(KeyCode::UpArrow, false);
    f.w.Step();
    EXPECT_EQ(f.stick->Direction(), Vector2(-1, 0));
}

TEST(Joystick, ADragInTheLowerHalfMovesAFloatingStick) {
    Fixture f;
    const Vector2 start(400, 200);
    f.w.input->PushTouch(5, TouchPhase::Began, start);
    f.w.Step();
    EXPECT_TRUE(f.stick->dragging());
    EXPECT_EQ(f.stick->dragOrigin(), start);
    EXPECT_EQ(f.stick->Direction(), Vector2(0, 0));
    f.w.input->PushTouch(5, TouchPhase::Moved, start + Vector2(30, 0));
    f.w.Step();
    // 30 of the 75 pixels of the radius: 30 / 75 = 0.4.
    EXPECT_NEAR(f.stick->Horizontal(), 0.4f, 1e-5f);
    f.w.input->PushTouch(5, TouchPhase::Moved, start + Vector2(0, -300));  // past the ring: clamped
    f.w.Step();
    EXPECT_NEAR(f.stick->Vertical(), -1, 1e-5f);
    EXPECT_NEAR(f.stick->Horizontal(), 0, 1e-5f);
    f.w.input->PushKey(KeyCode::D, true);  // a held finger wins over keys
    f.w.Step();
    EXPECT_NEAR(f.stick->Horizontal(), 0, 1e-5f);
    f.w.input->PushTouch(5, TouchPhase::Ended, start);
    // D must go up together with the finger, or the key would take over and the direction would
    // not be zero.
    f.w.input->PushKey(KeyCode::D, false);
    f.w.Step();
    EXPECT_FALSE(f.stick->dragging());
    EXPECT_EQ(f.stick->Direction(), Vector2(0, 0));

    // The stick is drawn where the drag started while held.
    f.w.input->PushTouch(6, TouchPhase::Began, Vector2(100, 100));
    f.w.Step();
    bool ringThere = false;
    for (auto& i : f.w.LastDrawList().items())
        if (i.tag == "Joystick" && i.bounds.center() == Vector2(100, 100)) ringThere = true;
    EXPECT_TRUE(ringThere);
}

TEST(Joystick, TouchesInTheUpperHalfOrOnButtonsDoNotGrabIt) {
    Fixture f;
    // Its centre is at pixel (420, 130), inside the lower half, so only the button can keep the
    // later tap from the stick.
    auto* attack = MakeButton("AttackButton", f.canvas, {300, -700});  // lower right
    f.w.Step();
    f.w.input->PushTouch(1, TouchPhase::Began, Vector2(270, 800));
    f.w.Step();
    EXPECT_FALSE(f.stick->dragging());
    f.w.input->PushTouch(1, TouchPhase::Ended, Vector2(270, 800));
    f.w.Tap(Vector2(270 + 150, 480 - 350));
    EXPECT_FALSE(f.stick->dragging());
    EXPECT_EQ(attack->clicks, 1);
}

TEST(Joystick, AScriptedValueOverridesWhileSetAndInactiveReadsZero) {
    Fixture f;
    f.w.input->PushKey(KeyCode::W, true);
    f.w.input->SetJoystick("Player", Vector2(0.5f, -2));
    f.w.Step();
    // Each axis is clamped on its own: -2 becomes -1 while 0.5 stays.
    EXPECT_EQ(f.stick->Direction(), Vector2(0.5f, -1));
    f.w.input->ClearJoystick("Player");
    f.w.Step();
    // W was held all along and counts again once the scripted value is gone.
    EXPECT_EQ(f.stick->Direction(), Vector2(0, 1));
    f.stick->gameObject()->SetActive(false);  // the results screen hides it
    f.w.Step();
    EXPECT_EQ(Joystick::Get("Player"), f.stick);
    EXPECT_EQ(f.stick->Direction(), Vector2(0, 0));
}
