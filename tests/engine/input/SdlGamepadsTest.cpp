// The SDL controller feed with a virtual controller (no hardware, no display: SDL's dummy video
// driver): plugging in, buttons, sticks, rumble and unplugging reach the input layer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/sdl/SdlGamepads.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// SDL calls the rumble hook through a plain C function pointer, and Attach sets no user data for
// it, so the hook can't reach the rig and counts in a global.
int g_rumbles = 0;
// Zero is SDL's success code; a negative result would tell SDL that the pad failed to rumble.
int SDLCALL CountRumble(void*, Uint16, Uint16) {
    ++g_rumbles;
    return 0;
}

struct PadRig : wobbet_test::HeadlessWorld {
    PadRig() : HeadlessWorld({.tick = wobbet_test::ClockTick::AfterFrame, .firstFrame = false}) {
        // The last argument 0 keeps a driver already named in the environment. It is set before
        // the feed is built, so any SDL start-up in there sees it.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        input = engine().GetOrAddSystem<InputSystem>();
        pads = std::make_unique<SdlGamepads>(*input);
    }
    // The feed was built on an input system that belongs to the base's engine, so it goes first,
    // while that engine still exists.
    ~PadRig() override { pads.reset(); }
    /// SDL's events of the moment into the feed, then a frame.
    void Pump() {
        // SDL applies the state set on a virtual joystick only at an update, which then queues the
        // matching events for the loop below.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads->Feed(e, *input);
        Step();
    }
    // Returns SDL's device index, negative on failure. The index is not the instance id, by which
    // the input layer knows the pad.
    int Attach() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // With SDL's own controller counts, the SDL_CONTROLLER_ constants serve directly as the
        // virtual button and axis numbers.
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "Virtual pad";
        d.Rumble = CountRumble;
        return SDL_JoystickAttachVirtualEx(&d);
    }
    InputSystem* input = nullptr;
    std::unique_ptr<SdlGamepads> pads;
};

}  // namespace

TEST(SdlGamepads, AVirtualControllerPlugsInPressesRumblesAndUnplugs) {
    PadRig rig;
    ASSERT_TRUE(rig.pads->ready()) << SDL_GetError();
    const int device = rig.Attach();
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device);  // the test's own handle, to set its state
    ASSERT_NE(stick, nullptr);
    rig.Pump();
    ASSERT_EQ(rig.input->pads().size(), 1u);
    const Gamepad& pad = rig.input->pads().front();
    // Only the id is kept; later checks look the pad up again, since the list changes when a pad
    // goes.
    const int id = pad.id;
    EXPECT_EQ(id, SDL_JoystickInstanceID(stick));
    EXPECT_EQ(rig.input->userPad(), id);

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
    rig.Pump();
    EXPECT_TRUE(rig.input->pad(id)->buttonDown(PadButton::A));
    EXPECT_TRUE(rig.input->actions().downOn(InputAction::Press, id));
    EXPECT_NEAR(rig.input->pad(id)->axis(PadAxis::LeftY), 1.0f, 1e-3f);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    rig.Pump();
    EXPECT_TRUE(rig.input->pad(id)->buttonUp(PadButton::A));

    if (rig.input->pad(id)->rumble) {
        EXPECT_TRUE(rig.input->Rumble(id, 0.5f, 0.1f));
        EXPECT_GE(g_rumbles, 1);
    }

    SDL_JoystickClose(stick);
    // Detaching takes the device index again. The input layer learns of it from the events of the
    // next Pump.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    rig.Pump();
    EXPECT_TRUE(rig.input->pads().empty());
    EXPECT_EQ(rig.input->userPad(), -1);
}

TEST(SdlGamepads, AxesReadAsTheInputLayerWantsThem) {
    EXPECT_FLOAT_EQ(SdlGamepads::AxisValue(PadAxis::LeftX, 32767), 1.0f);
    // The negative side reaches one step further: -32768 / 32767 would be -1.00003, which this
    // comparison refuses, so the result has to end at -1.
    EXPECT_FLOAT_EQ(SdlGamepads::AxisValue(PadAxis::LeftX, -32768), -1.0f);
    EXPECT_FLOAT_EQ(SdlGamepads::AxisValue(PadAxis::LeftY, 32767), -1.0f);  // SDL's down is our -y
    EXPECT_FLOAT_EQ(SdlGamepads::AxisValue(PadAxis::TriggerRight, 32767), 1.0f);
    EXPECT_FLOAT_EQ(SdlGamepads::AxisValue(PadAxis::TriggerRight, 0), 0.0f);
    EXPECT_EQ(SdlGamepads::MapButton(SDL_CONTROLLER_BUTTON_START), PadButton::Start);
    // A button without a counterpart in the input layer maps to Count.
    EXPECT_EQ(SdlGamepads::MapButton(SDL_CONTROLLER_BUTTON_MISC1), PadButton::Count);
}
