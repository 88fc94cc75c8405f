// Typed text: SDL text input and input-script `text` events reach the input layer as one frame's
// text, kept for exactly that frame.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/sdl/SdlInput.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

// Text collects between frames, becomes readable in the next one and is gone in the one after.
TEST(TextInput, TypedTextLastsOneFrame) {
    wobbet_test::HeadlessWorld w({.tick = wobbet_test::ClockTick::AfterFrame, .firstFrame = false});
    auto* input = w.engine().GetOrAddSystem<InputSystem>();
    SdlInput sdl;
    const ScreenMapping mapping = ScreenMapping::Fit(540, 960, 1080, 1920);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The bytes are one UTF-8 letter. SDL's text field is a small fixed array, so strcpy needs a
    // short string here.
    std::strcpy(e.text.text, "Zo\xC3\xAB");
    sdl.Feed(e, *input, mapping);
    // A second event before the frame is appended to the first, not put in its place.
    std::strcpy(e.text.text, "!");
    sdl.Feed(e, *input, mapping);
    EXPECT_EQ(input->text(), "");  // not before the next frame's input phase
    w.Step();
    EXPECT_EQ(input->text(), "Zo\xC3\xAB!");
    EXPECT_EQ(Input::inputString(), "Zo\xC3\xAB!");
    w.Step();
    EXPECT_EQ(input->text(), "");
}

TEST(TextInput, AScriptTypesTextAndAPasteKeepsItsLines) {
    // In the raw string the \n is a JSON escape, which Parse turns into a real line break.
    auto script = InputScript::Parse(R"({"events":[{"t":0.5,"text":"Ann\nBea"},{"t":0.2,"text":""}]})", "s.json");
    ASSERT_EQ(script.events.size(), 2u);
    EXPECT_EQ(script.events[1].kind, InputScriptEvent::Kind::Text);
    // Events are sorted by time, so the one at 0.5 is second; the empty text still counts as an
    // event.
    EXPECT_EQ(script.events[1].name, "Ann\nBea");
    EXPECT_THROW(InputScript::Parse(R"({"events":[{"t":0.5,"text":3}]})", "s.json"), DataError);
    // One event may hold only one kind of input.
    EXPECT_THROW(InputScript::Parse(R"({"events":[{"t":0.5,"text":"a","click":{"x":1,"y":2}}]})", "s.json"), DataError);
}
