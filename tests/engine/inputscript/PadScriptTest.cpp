// Scripted pads: the script's pad events reach the input layer as a controller's would, and
// the actions read the same from a pad and from the keys.
#include <gtest/gtest.h>

#include "../core/CoreTestSupport.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace engine;

TEST(PadScript, PadEventsParseAndBadOnesNameTheirMember) {
    auto s = InputScript::Parse(R"({"events":[
        {"t":0,"pad":{"id":3,"connected":true,"name":"Blue pad","rumble":true}},
        {"t":1,"pad":{"id":3,"button":"a","phase":"down"}},
        {"t":2,"pad":{"id":3,"axis":"lefty","value":-0.5}},
        {"t":3,"pad":{"id":3,"connected":false}}]})",
                                "p.json");
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.events[0].kind, InputScriptEvent::Kind::PadConnect);
    // Connecting and removing are separate kinds.
    EXPECT_TRUE(s.events[0].down);
    EXPECT_EQ(s.events[0].name, "Blue pad");
    EXPECT_EQ(s.events[1].padButton, PadButton::A);
    EXPECT_EQ(s.events[2].padAxis, PadAxis::LeftY);
    // A stick axis runs both ways, so -0.5 is valid here; the trigger in the bad cases below
    // refuses -0.2.
    EXPECT_FLOAT_EQ(s.events[2].axisValue, -0.5f);
    EXPECT_EQ(s.events[3].kind, InputScriptEvent::Kind::PadRemove);

    // A pad event must say what happens: an id alone is an error of the whole pad member. A wrong
    // value inside names that value, and connected must be a real boolean, not 1.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"events":[{"t":1,"pad":{"id":0,"button":"z","phase":"down"}}]})", "events[0].pad.button"},
        {R"({"events":[{"t":1,"pad":{"id":0,"button":"a","phase":"held"}}]})", "events[0].pad.phase"},
        {R"({"events":[{"t":1,"pad":{"id":0,"axis":"righttrigger","value":-0.2}}]})", "events[0].pad.value"},
        {R"({"events":[{"t":1,"pad":{"id":-1,"button":"a","phase":"down"}}]})", "events[0].pad.id"},
        {R"({"events":[{"t":1,"pad":{"id":0}}]})", "events[0].pad"},
        {R"({"events":[{"t":1,"pad":{"id":0,"connected":1}}]})", "events[0].pad.connected"},
    };
    for (auto& [text, where] : bad) {
        try {
            InputScript::Parse(text, "bad.json");
            // Reached only if Parse took the script.
            ADD_FAILURE() << text;
        } catch (const DataError& e) {
            EXPECT_EQ(e.field(), where) << e.what();
        }
    }
}

// Pad 5 never announces itself: its first button event connects it. It comes before pad 2, so it
// is the user's although its id is higher.
TEST(PadScript, PadsConnectOnTheirFirstEventAndTheFirstOneIsTheUsers) {
    testing_support::World w;
    auto* in = w.engine().GetOrAddSystem<InputSystem>();
    ScriptedInput script(InputScript::Parse(R"({"events":[
        {"t":0,"pad":{"id":5,"button":"start","phase":"down"}},
        {"t":0,"pad":{"id":2,"connected":true,"rumble":true}},
        {"t":0.5,"pad":{"id":2,"axis":"righttrigger","value":0.9}},
        {"t":1,"pad":{"id":5,"connected":false}}]})",
                                            "p.json"),
                         nullptr);
    // The feeder holds the script by reference, so no frame may run once the script is gone. Each
    // frame passes the clock's time to Deliver, which pushes the events that are due.
    in->AddFeeder([&](InputSystem& i) { script.Deliver(Engine::current().clock().Now(), i); });
    w.Step();
    ASSERT_EQ(in->pads().size(), 2u);
    EXPECT_EQ(in->userPad(), 5);
    EXPECT_TRUE(in->actions().down(InputAction::Pause));
    // The source of an action is the id of the pad that raised it.
    EXPECT_EQ(in->actions().source(InputAction::Pause), 5);
    EXPECT_TRUE(in->pad(5)->buttonDown(PadButton::Start));
    w.Step();
    // The press itself lasts one frame, while the held state goes on until a release arrives.
    EXPECT_FALSE(in->pad(5)->buttonDown(PadButton::Start));
    EXPECT_TRUE(in->pad(5)->button(PadButton::Start));
    w.StepTo(0.5);
    // StepTo stops before the frame that delivers the event at 0.5. This step runs it, and the
    // check must follow at once because the action's press lasts one frame.
    w.Step();
    EXPECT_TRUE(in->actions().downOn(InputAction::Swing, 2));  // the right trigger past half way
    w.Step();
    // The trigger still stands at 0.9, but without a fresh crossing there is no second swing.
    EXPECT_FALSE(in->actions().down(InputAction::Swing));  // once per pull
    in->ClaimUserPad(2);
    EXPECT_EQ(in->userPad(), 2);
    in->ClaimUserPad(9);  // not connected: the first pad is the user's
    EXPECT_EQ(in->userPad(), 5);
    w.StepTo(1.0);
    w.Step();
    EXPECT_EQ(in->pad(5), nullptr);
    // Pad 5 was the user's; when it goes, the role passes to the pad that is left.
    EXPECT_EQ(in->userPad(), 2);
    // Claiming a pad, with or without success, adds no event of this kind.
    EXPECT_EQ(w.Events("pad").size(), 3u);  // two connections, one removal
    // No rumble without a feed that can rumble.
    EXPECT_FALSE(in->Rumble(2, 0.5f, 0.1f));
    int rumbles = 0;
    // The handler's result becomes Rumble's result; this one counts itself up and so returns true
    // each time.
    in->SetRumbleHandler([&](int, float, float) { return ++rumbles > 0; });
    EXPECT_TRUE(in->Rumble(2, 0.5f, 0.1f));
    EXPECT_EQ(in->lastRumblePad(), 2);
}

TEST(PadScript, KeysAndPadsRaiseTheSameActions) {
    testing_support::World w;
    auto* in = w.engine().GetOrAddSystem<InputSystem>();
    struct Case {
        KeyCode key;
        PadButton button;
        InputAction action;
    };
    // Button A stands in two rows because it raises both Press and Swing, while the keyboard has a
    // key for each.
    const Case cases[] = {
        {KeyCode::UpArrow, PadButton::DpadUp, InputAction::Up},
        {KeyCode::DownArrow, PadButton::DpadDown, InputAction::Down},
        {KeyCode::Return, PadButton::A, InputAction::Press},
        {KeyCode::Escape, PadButton::B, InputAction::Back},
        {KeyCode::P, PadButton::Start, InputAction::Pause},
        {KeyCode::Space, PadButton::A, InputAction::Swing},
    };
    for (const Case& c : cases) {
        in->PushKey(c.key, true);
        w.Step();
        EXPECT_TRUE(in->actions().downOn(c.action, kKeyboardSource)) << InputActionName(c.action);
        // Key release and button press fall in the same frame. The action was held by the keyboard
        // just before, so a press from the pad shows that each source is tracked on its own.
        in->PushKey(c.key, false);
        in->PushPadButton(1, c.button, true);
        w.Step();
        EXPECT_TRUE(in->actions().downOn(c.action, 1)) << InputActionName(c.action);
        in->PushPadButton(1, c.button, false);
        // With key and button both up, no action may remain, or the next row would start with one
        // still held.
        w.Step();
        EXPECT_FALSE(in->actions().any());
    }
}
