/*
 * Drives the button with simulated touches through the whole UI toolkit, checking that its press,
 * hold and release events leave the ordinary click working.
 */
#include <gtest/gtest.h>

#include "../../engine/ui/UiTestSupport.h"
#include "game/Tamsel/Core/Array.h"
#include "game/Tamsel/Core/UI/Button.h"

TEST(PressHoldButton, ReportsPressHoldReleaseAndStillClicksThroughTheToolkit) {
    ui_test::World w;
    auto* canvas = w.MakeCanvas();
    auto* img = ui_test::World::MakeImage("AttackButton", canvas, {0, 0}, {300, 300});
    auto* b = img->gameObject()->AddComponent<Tamsel::UI::Button>();
    int downs = 0, ups = 0, holds = 0, clicks = 0;
    b->onPointerDown.AddListener([&] { ++downs; });
    b->onPointerUp.AddListener([&] { ++ups; });
    b->onPointerHover.AddListener([&] { ++holds; });
    b->onClick.AddListener([&] { ++clicks; });
    w.Step();
    const engine::Vector2 centre{540, 960};
    EXPECT_TRUE(Tamsel::Array::IsPointerOverUIObject(w.events, centre));
    EXPECT_FALSE(Tamsel::Array::IsPointerOverUIObject(w.events, engine::Vector2{50, 50}));
    w.input->PushTouch(1, engine::TouchPhase::Began, centre);
    w.Step(4);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(b->isPointerDown);
    // Four steps guarantee at least three holds, leaving room for the frame in which the press
    // arrives.
    EXPECT_GE(holds, 3);
    w.input->PushTouch(1, engine::TouchPhase::Ended, centre);
    w.Step(2);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isPointerDown);
    // Holds may still have been counted until the release arrived, so the total is taken
    // afterwards and must then stay the same.
    const int held = holds;
    w.Step(3);
    EXPECT_EQ(holds, held);
}
