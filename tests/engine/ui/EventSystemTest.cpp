/*
 * Feeds simulated touches and scripted button taps to the UI and checks who receives them. A
 * pushed touch is handled in the next step: a raycast picks the topmost target, the press goes to
 * its button, and the release goes back to the button that took the press. Scripted taps look up
 * an object by name, turn into a touch on its centre and leave a warning when the click cannot
 * work. Press and release need separate steps, and elements need a step after creation before they
 * are touched.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::MakeButton;
using ui_test::RecordingButton;
using ui_test::World;

namespace {
// Middle of the default 1080x1920 screen, which is also where an element with no offset sits.
const Vector2 kCentre(540, 960);
}

// Sorting order decides between canvases and not the order of creation, which is why the lowest
// canvas is made last. Within one canvas a later element lies above an earlier one.
TEST(UiRaycast, ReturnsHitsTopFirstAcrossCanvasesAndSkipsNonTargets) {
    World w;
    Canvas* back = w.MakeCanvas("Back", 0);
    Canvas* front = w.MakeCanvas("Front", 5);
    Canvas* later = w.MakeCanvas("LaterButLower", -1);  // created last, drawn first
    World::MakeImage("Panel", back, {}, {800, 800});
    auto* button = MakeButton("Play", back, {}, {300, 120});
    auto* label = World::MakeImage("Label", button, {}, {300, 120});
    // The label covers the button exactly, so without this it would be the first hit at the
    // centre.
    label->raycastTarget = false;
    World::MakeImage("Popup", front, {0, 300}, {400, 400});
    World::MakeImage("Underlay", later, {}, {1080, 1920});
    w.Step();

    auto names = [&](Vector2 p) {
        std::vector<std::string> out;
        for (auto& h : w.events->RaycastAll(p)) out.push_back(h.gameObject->name);
        return out;
    };
    EXPECT_EQ(names(kCentre), (std::vector<std::string>{"Play", "Panel", "Underlay"}));
    // 300 above the centre is inside the popup and still inside the panel, which reaches 400 up,
    // but past the button, which reaches only 60.
    EXPECT_EQ(names(kCentre + Vector2(0, 300)), (std::vector<std::string>{"Popup", "Panel", "Underlay"}));
    EXPECT_EQ(names({5, 5}), (std::vector<std::string>{"Underlay"}));

    later->gameObject()->SetActive(false);
    // No step since the canvas was switched off: raycasts leave out inactive objects at once.
    EXPECT_TRUE(w.events->RaycastAll({5, 5}).empty());
    EXPECT_FALSE(w.events->IsPointerOverUI(Vector2(5, 5)));
    EXPECT_TRUE(w.events->IsPointerOverUI(kCentre));
}

// clickCalls counts click events that reach the button and clicks those it acts on, so a button
// that is not interactable has 1 and 0. The name becomes part of the test's name and must be
// unique, with letters, digits and underscores only. setup is a plain function pointer, so its
// lambdas cannot capture; null means no change.
struct TapCase {
    const char* name;
    void (*setup)(World&, Canvas*, RecordingButton*);
    Vector2 downAt, upAt;
    TouchPhase end;
    int downs, ups, clickCalls, clicks;
};

class ButtonEvents : public ::testing::TestWithParam<TapCase> {};

TEST_P(ButtonEvents, DownUpAndClick) {
    const TapCase& c = GetParam();
    World w;
    Canvas* canvas = w.MakeCanvas();
    auto* b = MakeButton("Play", canvas, {}, {300, 120});
    // Runs before the step, so covers and groups are in place when the touch arrives.
    if (c.setup) c.setup(w, canvas, b);
    w.Step();
    // The finger id ties the release below to this press.
    w.input->PushTouch(7, TouchPhase::Began, c.downAt);
    w.Step();
    w.input->PushTouch(7, c.end, c.upAt);
    // The second frame would show an event that came late or was sent twice.
    w.Step(2);
    EXPECT_EQ(b->downs, c.downs);
    EXPECT_EQ(b->ups, c.ups);
    EXPECT_EQ(b->clickCalls, c.clickCalls);
    EXPECT_EQ(b->clicks, c.clicks);
}

// Each press on the button is paired with one up, even when it is released elsewhere or cancelled;
// a click also needs an ordinary release over the button. A release without a press of its own
// does nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonEvents,
    ::testing::Values(
        TapCase{"Tap", nullptr, kCentre, kCentre, TouchPhase::Ended, 1, 1, 1, 1},
        TapCase{"ReleasedElsewhere", nullptr, kCentre, {50, 50}, TouchPhase::Ended, 1, 1, 0, 0},
        TapCase{"Cancelled", nullptr, kCentre, kCentre, TouchPhase::Canceled, 1, 1, 0, 0},
        TapCase{"PressedElsewhere", nullptr, {50, 50}, kCentre, TouchPhase::Ended, 0, 0, 0, 0},
        TapCase{"NotInteractable", [](World&, Canvas*, RecordingButton* b) { b->interactable = false; }, kCentre,
                kCentre, TouchPhase::Ended, 1, 1, 1, 0},
        TapCase{"GroupNotInteractable",
                [](World&, Canvas* c, RecordingButton*) { c->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
                kCentre, kCentre, TouchPhase::Ended, 1, 1, 1, 0},
        TapCase{"Covered", [](World&, Canvas* c, RecordingButton*) { World::MakeImage("Overlay", c, {}, {1080, 1920}); },
                kCentre, kCentre, TouchPhase::Ended, 0, 0, 0, 0},
        TapCase{"CoverIsNoRaycastTarget",
                [](World&, Canvas* c, RecordingButton*) {
                    // Switches off the image itself as a target; the next case gets the same
                    // result through a group.
                    World::MakeImage("Overlay", c, {}, {1080, 1920})->raycastTarget = false;
                },
                kCentre, kCentre, TouchPhase::Ended, 1, 1, 1, 1},
        TapCase{"CoverLetsEventsThrough",
                [](World&, Canvas* c, RecordingButton*) {
                    World::MakeImage("Overlay", c, {}, {1080, 1920})->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts =
                        false;
                },
                kCentre, kCentre, TouchPhase::Ended, 1, 1, 1, 1},
        TapCase{"HitOnChildGoesToButton",
                [](World&, Canvas*, RecordingButton* b) {
                    // The caption is a child that fills the whole button, so a press on it has to
                    // count as a press on the button.
                    auto* caption = World::Element("Caption", b, {}, {300, 120})->gameObject()->AddComponent<Text>();
                    caption->text = "PLAY";
                },
                kCentre, kCentre, TouchPhase::Ended, 1, 1, 1, 1}),
    [](const ::testing::TestParamInfo<TapCase>& i) { return std::string(i.param.name); });

TEST(UiButton, EveryTouchTakesPartNotOnlyThePointer) {
    World w;
    Canvas* canvas = w.MakeCanvas();
    auto* hold = MakeButton("Hold", canvas, {-300, 0});
    auto* tap = MakeButton("Tap", canvas, {300, 0});
    w.Step();
    w.input->PushTouch(1, TouchPhase::Began, kCentre + Vector2(-300, 0));  // the pointer
    w.Step();
    // Presses and releases a second finger while the first stays down. That release must not end
    // the hold on the other button.
    w.Tap(kCentre + Vector2(300, 0));  // a second finger
    EXPECT_EQ(tap->clicks, 1);
    EXPECT_EQ(hold->downs, 1);
    EXPECT_EQ(hold->ups, 0);
    EXPECT_TRUE(hold->isPressed());
    w.input->PushTouch(1, TouchPhase::Ended, kCentre + Vector2(-300, 0));
    w.Step();
    EXPECT_EQ(hold->clicks, 1);
}

// The tint follows the button's state when a frame runs, so each change is followed by a step
// before it is read.
TEST(UiButton, TintsItsTargetWhilePressedAndWhenDisabled) {
    World w;
    Canvas* canvas = w.MakeCanvas();
    auto* b = MakeButton("Play", canvas, {});
    auto* img = b->GetComponent<Image>();
    w.Step();
    EXPECT_EQ(img->tint(), b->colors.normalColor);
    w.input->PushTouch(1, TouchPhase::Began, kCentre);
    w.Step();
    EXPECT_EQ(img->tint(), b->colors.pressedColor);
    w.input->PushTouch(1, TouchPhase::Ended, kCentre);
    w.Step(2);
    EXPECT_EQ(img->tint(), b->colors.normalColor);
    b->interactable = false;
    w.Step();
    EXPECT_EQ(img->tint(), b->colors.disabledColor);
}

TEST(UiButton, HiddenWhileHeldStillGetsItsRelease) {
    World w;
    Canvas* canvas = w.MakeCanvas();
    auto* b = MakeButton("Play", canvas, {});
    w.Step();
    w.input->PushTouch(1, TouchPhase::Began, kCentre);
    w.Step();
    // Hidden after the press and before the release: the button must get its up, so that it does
    // not stay pressed, but no click.
    b->gameObject()->SetActive(false);
    w.input->PushTouch(1, TouchPhase::Ended, kCentre);
    w.Step();
    EXPECT_EQ(b->ups, 1);
    EXPECT_EQ(b->clicks, 0);
}

// Input script `button` taps: a tap on the centre of the first active object of that name.
TEST(UiScriptButton, ClicksWhenTopMost) {
    World w;
    Canvas* canvas = w.MakeCanvas();
    auto* b = MakeButton("StartButton", canvas, {200, -500});
    w.Step();
    w.input->PushButtonTap("StartButton");
    w.Step();
    // The first step only puts the finger down, at 540 + 200 and 960 - 500. The release, and with
    // it the click, comes in the second.
    EXPECT_EQ(w.input->touches().size(), 1u);
    EXPECT_EQ(w.input->touches()[0].position, Vector2(740, 460));
    w.Step();
    EXPECT_EQ(b->clicks, 1);
    EXPECT_TRUE(w.warnings.empty());
}

// taps tells whether a touch is sent despite the warning. It is when an object of that name is
// active, even if the tap cannot click; with no active object there is no place to touch. setup is
// called unchecked here, so every case must supply one.
struct ScriptCase {
    const char* name;
    void (*setup)(Canvas*, RecordingButton*);
    const char* warning;
    bool taps;
};

class ScriptButtonWarnings : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptButtonWarnings, WarnsAndDoesNotClick) {
    const ScriptCase& c = GetParam();
    World w;
    Canvas* canvas = w.MakeCanvas();
    auto* b = MakeButton("StartButton", canvas, {});
    c.setup(canvas, b);
    w.Step();
    w.input->PushButtonTap("StartButton");
    w.Step();
    EXPECT_EQ(w.input->touches().size(), c.taps ? 1u : 0u);
    w.Step();
    EXPECT_EQ(b->clicks, 0);
    // Stops the test unless there is exactly one warning, as the next line reads the first.
    ASSERT_EQ(w.warnings.size(), 1u);
    EXPECT_NE(w.warnings[0].find(c.warning), std::string::npos) << w.warnings[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptButtonWarnings,
    ::testing::Values(
        ScriptCase{"Covered", [](Canvas* c, RecordingButton*) { World::MakeImage("Curtain", c, {}, {1080, 1920}); },
                   "covered by 'Curtain'", true},
        ScriptCase{"NotInteractable", [](Canvas*, RecordingButton* b) { b->interactable = false; }, "not interactable",
                   true},
        ScriptCase{"Inactive", [](Canvas*, RecordingButton* b) { b->gameObject()->SetActive(false); },
                   "no active object named 'StartButton'", false},
        ScriptCase{"NotAButton",
                   [](Canvas* c, RecordingButton* b) {
                       // Frees the name, so that the lookup finds the plain image. That image sits
                       // 500 higher, clear of the real button.
                       b->gameObject()->name = "Other";
                       World::MakeImage("StartButton", c, {0, 500}, {100, 100});
                   },
                   "is not a button", true}),
    [](const ::testing::TestParamInfo<ScriptCase>& i) { return std::string(i.param.name); });

// The hidden button is created first, so a lookup that did not skip inactive objects would choose
// it and nothing would be clicked.
TEST(UiScriptButton, FirstActiveObjectOfThatNameIsTapped) {
    World w;
    Canvas* canvas = w.MakeCanvas();
    auto* hidden = MakeButton("RestartButton", canvas, {0, 400});
    auto* shown = MakeButton("RestartButton", canvas, {0, -400});
    hidden->gameObject()->SetActive(false);
    w.Step();
    w.input->PushButtonTap("RestartButton");
    w.Step(2);
    EXPECT_EQ(shown->clicks, 1);
    EXPECT_EQ(hidden->clicks, 0);
}

TEST(UiButton, DestroyedWhileHeldOrAcrossASceneLoadIsForgotten) {
    World w;
    int loads = 0;
    // Each load runs this again and builds a new canvas and button, so pointers from an earlier
    // load must not be kept.
    w.engine().RegisterScene("Menu", [&] {
        ++loads;
        Canvas* canvas = w.MakeCanvas();
        MakeButton("Play", canvas, {});
    });
    w.engine().LoadSceneNow("Menu");
    w.Step();
    w.input->PushTouch(1, TouchPhase::Began, kCentre);
    w.Step();
    Object::Destroy(GameObject::Find("Play"));
    w.Step();
    EXPECT_TRUE(w.events->RaycastAll(kCentre).empty());
    // The finger lifts after its button is gone; the release has to pass without touching the
    // destroyed object.
    w.input->PushTouch(1, TouchPhase::Ended, kCentre);
    w.Step();

    w.input->PushTouch(2, TouchPhase::Began, kCentre);
    w.Step();
    // The load is only requested here and is carried out during the next step, unlike
    // LoadSceneNow.
    w.engine().RequestLoad(w.engine().BuildIndexOf("Menu"));
    w.Step();
    EXPECT_EQ(loads, 2);
    auto* fresh = static_cast<RecordingButton*>(GameObject::Find("Play")->GetComponent<RecordingButton>());
    w.input->PushTouch(2, TouchPhase::Ended, kCentre);  // the old press does not click the new button
    w.Step(2);
    EXPECT_EQ(fresh->downs, 0);
    EXPECT_EQ(fresh->clicks, 0);
    // A fresh tap must work, which shows that nothing left from the old touches blocks the new
    // button.
    w.Tap(kCentre);
    EXPECT_EQ(fresh->clicks, 1);
}
