/*
 * Checks the two ends of scripted input: parsing a JSON script into events, and the input layer
 * that turns pushed touches, taps and keys into per-frame state. Parser tests need no engine and
 * look at the sorted events or at the DataError's field and message. Input layer tests push input
 * first and then step, because a push shows only in the next frame. They read through the static
 * Input calls, the game's view, which can hide what the InputSystem itself still reports.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "../core/CoreTestSupport.h"

using namespace engine;

TEST(InputScript, ParsesEveryKindAndSortsByTime) {
    auto s = InputScript::Parse(R"({"events":[
        {"t":1.0,"click":{"x":540,"y":300}},
        {"t":0.5,"touch":{"id":0,"phase":"began","x":300,"y":800}},
        {"t":1.2,"button":"AcceptPolicyButton"},
        {"t":1.5,"key":{"code":"I","phase":"down"}},
        {"t":2.0,"joystick":{"name":"Player","x":0.0,"y":1.0}},
        {"t":3.0,"app":"pause"}]})",
                                "s.json");
    ASSERT_EQ(s.events.size(), 6u);
    // Indices follow time, not the text: the touch at 0.5 comes before the click at 1.0, which was
    // written first.
    EXPECT_EQ(s.events[0].kind, InputScriptEvent::Kind::Touch);
    EXPECT_EQ(s.events[1].kind, InputScriptEvent::Kind::Click);
    EXPECT_EQ(s.events[3].key, KeyCode::I);
    EXPECT_EQ(s.events[4].value, Vector2(0, 1));
}

TEST(InputScript, BadScriptsNameThePositionAndTheReason) {
    struct Case {
        const char* text;
        const char* where;
    };
    // The path names the closest member at fault. An event with no input in it is named itself,
    // and a missing list is named by the member that was expected.
    const Case cases[] = {
        {R"({"events":[{"t":1,"touch":{"id":0,"phase":"pressed","x":1,"y":1}}]})", "events[0].touch.phase"},
        {R"({"events":[{"t":-1,"click":{"x":1,"y":1}}]})", "events[0].t"},
        {R"({"events":[{"t":1}]})", "events[0]"},
        {R"({"events":[{"t":1,"key":{"code":"F13","phase":"down"}}]})", "events[0].key.code"},
        {R"({"events":[{"t":1,"app":"explode"}]})", "events[0].app"},
        {R"({"events":[{"t":1,"joystick":{"name":"Player","x":3,"y":0}}]})", "events[0].joystick"},
        {R"({"evts":[]})", "events"},
    };
    for (auto& c : cases) {
        try {
            InputScript::Parse(c.text, "bad.json");
            // Reached only if Parse accepted the bad script.
            ADD_FAILURE() << c.text;
        } catch (const DataError& e) {
            EXPECT_EQ(e.field(), c.where) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos);
        }
    }
    try {
        // A syntax error has no member to name, so the message must give the line; the stray comma
        // is on the second.
        InputScript::Parse("{\"events\":[\n  {\"t\":1,}\n]}", "syntax.json");
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
}

TEST(InputLayer, TouchesGetSmallIdsAndATapLastsOneFrame) {
    testing_support::World w;
    auto* in = w.engine().AddSystem<InputSystem>();
    in->PushTouch(9001, TouchPhase::Began, {100, 100});
    in->PushTouch(77, TouchPhase::Began, {200, 200});
    w.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the first touch drives the pointer
    in->PushTouch(9001, TouchPhase::Ended, {100, 100});
    w.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The ended touch had its one frame; only the one pushed as 77 is left.
    w.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    in->PushTouch(5, TouchPhase::Began, {1, 1});
    w.Step();
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // the lowest free id is reused
    // One call makes a whole tap: it begins in the first frame, ends in the second and is gone in
    // the third. With ids 0 and 1 taken it is the third touch.
    in->PushTap({50, 60});
    w.Step();
    EXPECT_EQ(Input::touchCount(), 3);
    w.Step();
    EXPECT_EQ(Input::touches().back().phase, TouchPhase::Ended);
    w.Step();
    EXPECT_EQ(Input::touchCount(), 2);
}

// The block is remembered for each finger: one that went down under it stays hidden from the game
// until it has lifted, even if the block ends earlier.
TEST(InputLayer, ACoveredScreenHidesInputFromTheGameUntilFingersLift) {
    testing_support::World w;
    auto* in = w.engine().AddSystem<InputSystem>();
    in->SetGameInputBlocked(true);
    in->PushTouch(1, TouchPhase::Began, {10, 10});
    w.Step();
    EXPECT_EQ(in->touches().size(), 1u);  // the UI still sees it
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    in->PushKey(KeyCode::I, true);
    w.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::I));
    in->SetGameInputBlocked(false);  // e.g. the close button was pressed with this finger
    in->PushTouch(1, TouchPhase::Ended, {10, 10});
    w.Step();
    // Otherwise the game would see a release without the press that belongs to it.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));  // a release of a finger that went down under the block
    EXPECT_EQ(Input::touchCount(), 0);
    // A finger that goes down after the block has ended reaches the game again, both press and
    // release.
    in->PushTap({20, 20});
    w.Step();
    EXPECT_EQ(Input::touchCount(), 1);
    w.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}
