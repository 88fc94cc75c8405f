/*
 * Feeds hand-filled SDL mouse, finger, key and window events through SdlInput and checks what the
 * input layer makes of them, with no window open. Events take effect at the next Step, so each
 * test feeds first, steps, and then reads touches, keys and phases for that frame. Positions go
 * through a ScreenMapping that scales window pixels to screen pixels and turns y upwards. Mouse,
 * touch screen and pinned fingers share one set of small ids, so the order of presses decides the
 * numbers expected.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/sdl/SdlInput.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

/// An engine with the input layer and an SDL feeder for a 540x960 window showing 1080x1920.
struct Rig : wobbet_test::HeadlessWorld {
    Rig() : HeadlessWorld({.tick = wobbet_test::ClockTick::AfterFrame, .firstFrame = false}) {
        input = engine().GetOrAddSystem<InputSystem>();
    }
    void Feed(const SDL_Event& e) { sdl.Feed(e, *input, mapping); }

    // SDL_Event is a union, so motion and button events each need their own member filled. The
    // default device 0 stands for a real mouse, not one SDL makes up from touches.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        Feed(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels as for the
    // mouse.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 3) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Feed(e);
    }
    void Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        Feed(e);
    }
    // The ids in the order of the touch list, so comparisons check the order as well.
    std::vector<int> Ids() const {
        std::vector<int> out;
        for (auto& t : input->touches()) out.push_back(t.fingerId);
        return out;
    }

    InputSystem* input = nullptr;
    SdlInput sdl;
    // Feed passes the mapping with each event, so a test can swap it midway as if the window had
    // been resized.
    ScreenMapping mapping = ScreenMapping::Fit(540, 960, 1080, 1920);
};

}  // namespace

TEST(ScreenMapping, ScalesAndFlipsIntoTheShownScreen) {
    // The scale is 2 on both axes and y is flipped: window (270, 480) becomes (540, 1920 - 960).
    ScreenMapping m = ScreenMapping::Fit(540, 960, 1080, 1920);
    EXPECT_EQ(m.ToScreen(0, 0), Vector2(0, 1920));
    EXPECT_EQ(m.ToScreen(270, 480), Vector2(540, 960));
    EXPECT_EQ(m.ToScreen(540, 960), Vector2(1080, 0));

    // A wide window shows the screen in the middle with bars left and right.
    ScreenMapping wide = ScreenMapping::Fit(1000, 960, 1080, 1920);
    // The height limits the scale: 960 / 1920 = 0.5, so the screen is 540 wide and each bar is
    // (1000 - 540) / 2 = 230.
    bool inside = true;
    EXPECT_EQ(wide.ToScreen(230, 960, &inside), Vector2(0, 0));
    EXPECT_TRUE(inside);
    // x = 100 lies in the left bar and would come out as -260; it is clamped to the edge at 0, and
    // only the flag tells that the point was outside.
    EXPECT_EQ(wide.ToScreen(100, 480, &inside), Vector2(0, 960));
    EXPECT_FALSE(inside);
}

TEST(SdlInput, TheMouseIsTheFirstFingerAndDrivesThePointer) {
    Rig r;
    r.Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    r.Step();
    ASSERT_EQ(r.input->touches().size(), 1u);
    EXPECT_EQ(r.input->touches()[0].fingerId, 0);
    EXPECT_EQ(r.input->touches()[0].phase, TouchPhase::Began);
    // Window (100, 200) doubles to (200, 400), and y counts from the bottom: 1920 - 400 = 1520.
    EXPECT_EQ(r.input->touches()[0].position, Vector2(200, 1520));
    EXPECT_TRUE(r.input->mouseDown(0));
    r.Mouse(SDL_MOUSEMOTION, 110, 200);
    r.Step();
    EXPECT_EQ(r.input->touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(r.input->pointerPosition(), Vector2(220, 1520));
    r.Mouse(SDL_MOUSEBUTTONUP, 110, 210);
    r.Step();
    EXPECT_EQ(r.input->touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(r.input->mouseUp(0));
    // An ended touch is still listed in the frame of its release and leaves the list in the next.
    r.Step();
    EXPECT_TRUE(r.input->touches().empty());

    // Motion without a button and clicks in the bars outside the screen make no touch.
    r.mapping = ScreenMapping::Fit(1000, 960, 1080, 1920);
    r.Mouse(SDL_MOUSEMOTION, 500, 500);
    // x = 10 is inside the left bar, which is 230 wide here.
    r.Mouse(SDL_MOUSEBUTTONDOWN, 10, 500);
    r.Step();
    EXPECT_TRUE(r.input->touches().empty());
}

TEST(SdlInput, ScreenFingersGetSmallIdsLowestFreeFirst) {
    Rig r;
    r.Finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f);
    r.Finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f);
    r.Finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f);
    r.Step();
    // SDL's finger numbers 77, 12 and 5 play no part in the ids, which follow the order of going
    // down.
    EXPECT_EQ(r.Ids(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(r.input->touches()[1].position, Vector2(540, 960));
    r.Finger(SDL_FINGERUP, 12, 0.5f, 0.5f);
    // The first step shows the finger as ended, the second drops it and leaves id 1 free.
    r.Step(2);
    EXPECT_EQ(r.Ids(), (std::vector<int>{0, 2}));
    r.Finger(SDL_FINGERDOWN, 12, 0.25f, 0.75f, 4);  // same finger number on another device
    r.Step();
    // The newcomer takes id 1 and stands between 0 and 2, so the list is in order of id, not of
    // arrival.
    EXPECT_EQ(r.Ids(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(r.input->touches()[1].position, Vector2(270, 480));
    r.Finger(SDL_FINGERMOTION, 77, 0.2f, 0.1f);
    r.Step();
    EXPECT_EQ(r.input->touches()[0].phase, TouchPhase::Moved);
    // 0.2 of 1080 is 216; 0.1 of 1920 is 192 from the top, so 1728 from the bottom.
    EXPECT_EQ(r.input->touches()[0].position, Vector2(216, 1728));
}

TEST(SdlInput, EventsSdlMakesUpFromTheOtherDeviceAreSkipped) {
    Rig r;
    // SDL can send a mouse event for a touch and a finger event for a mouse press, each marked
    // with a reserved device id. Taking both would turn one press into two touches.
    r.Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    r.Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    r.Step();
    EXPECT_TRUE(r.input->touches().empty());
}

TEST(SdlInput, RightClicksPinAndLiftHeldFingers) {
    Rig r;
    r.Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT);
    // Releasing the right button does not lift the finger; it stays down where it was pinned.
    r.Mouse(SDL_MOUSEBUTTONUP, 100, 100, SDL_BUTTON_RIGHT);
    r.Step();
    r.Mouse(SDL_MOUSEBUTTONDOWN, 400, 720, SDL_BUTTON_RIGHT);
    // Five frames take the touches past Began, so unmoved fingers read as Stationary.
    r.Step(5);
    ASSERT_EQ(r.Ids(), (std::vector<int>{0, 1}));
    EXPECT_EQ(r.input->touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(r.sdl.heldFingers().size(), 2u);

    // The mouse is one more finger while both stay down.
    r.Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    r.Step();
    // The pins hold 0 and 1, so the mouse gets 2 here, though it is finger 0 when nothing else is
    // down.
    EXPECT_EQ(r.Ids(), (std::vector<int>{0, 1, 2}));
    r.Mouse(SDL_MOUSEBUTTONUP, 270, 480);
    r.Step(2);

    // A right click near the first pin (20 screen pixels off) lifts it; the other stays.
    r.Mouse(SDL_MOUSEBUTTONDOWN, 110, 100, SDL_BUTTON_RIGHT);
    r.Step();
    ASSERT_EQ(r.input->touches().size(), 2u);
    EXPECT_EQ(r.input->touches()[0].phase, TouchPhase::Ended);
    r.Step();
    EXPECT_EQ(r.Ids(), (std::vector<int>{1}));
    // With the first pin gone, the front entry is the second one: (400, 720) maps to (800, 1920 -
    // 1440).
    EXPECT_EQ(r.input->touches()[0].position, Vector2(800, 480));
    // Pinning again takes the freed id.
    r.Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_RIGHT);
    r.Step();
    EXPECT_EQ(r.Ids(), (std::vector<int>{0, 1}));
}

TEST(SdlInput, KeysAndFocusLoss) {
    Rig r;
    r.Key(SDL_KEYDOWN, SDLK_w);
    r.Key(SDL_KEYDOWN, SDLK_LEFT);
    r.Step();
    EXPECT_TRUE(r.input->keyDown(KeyCode::W));
    EXPECT_TRUE(r.input->key(KeyCode::LeftArrow));
    r.Key(SDL_KEYDOWN, SDLK_w, 1);  // auto-repeat is not a new press
    r.Step();
    EXPECT_FALSE(r.input->keyDown(KeyCode::W));
    EXPECT_TRUE(r.input->key(KeyCode::W));

    r.Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    // The left button took id 0, so this pinned finger is id 1.
    r.Mouse(SDL_MOUSEBUTTONDOWN, 200, 100, SDL_BUTTON_RIGHT);
    r.Step();
    // Losing the focus releases held keys with a proper key-up and cancels the mouse's finger
    // instead of ending it, so the press does not read as completed.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    r.Feed(focus);
    r.Step();
    EXPECT_FALSE(r.input->key(KeyCode::W));
    EXPECT_TRUE(r.input->keyUp(KeyCode::LeftArrow));
    EXPECT_EQ(r.input->touches()[0].phase, TouchPhase::Canceled);
    r.Step();
    EXPECT_EQ(r.Ids(), (std::vector<int>{1}));  // the pinned finger stays

    // Android's back key counts as Escape, and a key the input layer has no code for gives None.
    struct {
        SDL_Keycode sym;
        KeyCode want;
    } table[] = {{SDLK_a, KeyCode::A}, {SDLK_z, KeyCode::Z}, {SDLK_0, KeyCode::Alpha0}, {SDLK_9, KeyCode::Alpha9},
                 {SDLK_SPACE, KeyCode::Space}, {SDLK_RETURN, KeyCode::Return}, {SDLK_ESCAPE, KeyCode::Escape},
                 {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_DOWN, KeyCode::DownArrow}, {SDLK_F5, KeyCode::None}};
    for (auto& c : table) EXPECT_EQ(SdlInput::MapKey(c.sym), c.want) << c.sym;
}
