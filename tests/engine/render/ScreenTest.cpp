// The logical screen's size changes and the desktop fullscreen switch.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/StaticReset.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

using engine::Screen;

TEST(Screen, SizeVersionMovesOnlyOnARealChange) {
    Screen::SetSize(1080, 1920);
    const unsigned v = Screen::sizeVersion();
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Screen::sizeVersion(), v);
    Screen::SetSize(1920, 1080);
    EXPECT_EQ(Screen::sizeVersion(), v + 1);
    EXPECT_EQ(Screen::width(), 1920);
    Screen::ResetSize();
    EXPECT_NE(Screen::sizeVersion(), v + 1);
}

TEST(Screen, FullscreenWithoutAWindowIsPlainStateAndListenersHearChanges) {
    Screen::ResetFullscreen();
    std::vector<bool> heard;
    const int token = Screen::AddFullscreenListener([&](bool on) { heard.push_back(on); });
    Screen::ToggleFullscreen();
    EXPECT_TRUE(Screen::fullScreen());
    Screen::SetFullscreen(true);  // no change: nobody hears it
    Screen::SetFullscreen(false);
    Screen::RemoveFullscreenListener(token);
    Screen::SetFullscreen(true);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    Screen::ResetFullscreen();
    EXPECT_FALSE(Screen::fullScreen());
}

TEST(Screen, TheHandlerDecidesTheStateReached) {
    Screen::ResetFullscreen();
    std::vector<bool> asked;
    Screen::SetFullscreenHandler([&](bool wanted) {
        asked.push_back(wanted);
        return false;  // a desktop that refuses
    });
    Screen::SetFullscreen(true);
    EXPECT_EQ(asked, (std::vector<bool>{true}));
    EXPECT_FALSE(Screen::fullScreen());
    // The window reports a change the desktop made by itself.
    Screen::NoteFullscreen(true);
    EXPECT_TRUE(Screen::fullScreen());
    // Engine shutdown drops the handler and the state.
    engine::RunStaticResets();
    EXPECT_FALSE(Screen::fullScreen());
    Screen::SetFullscreen(true);
    EXPECT_EQ(asked.size(), 1u);
    Screen::ResetFullscreen();
}

TEST(Window, ComfortableSizeKeepsTheShapeInsideThreeQuartersOfTheDesktop) {
    struct Case {
        int dw, dh;
        float aspect;
        float w, h;
    } cases[] = {
        {1920, 1080, 0, 1440, 810},              // the desktop's own shape
        {1920, 1080, 1080.0f / 1920, 456, 810},  // a portrait screen on a landscape desktop
        {1080, 1920, 16.0f / 9, 810, 456},
        {0, 0, 0, 540, 960},  // no desktop known: the phone-shaped default
    };
    for (const Case& c : cases) {
        const engine::Vector2 s = engine::Window::ComfortableSize(c.dw, c.dh, c.aspect);
        EXPECT_EQ(s.x, c.w) << c.dw << "x" << c.dh;
        EXPECT_EQ(s.y, c.h) << c.dw << "x" << c.dh;
    }
}

TEST(Screen, FollowingAWindowKeepsItsShapeWithTheShortSideAt1080) {
    struct Case {
        float ww, wh;
        int sw, sh;
    } cases[] = {{540, 960, 1080, 1920},
                 {1280, 720, 1920, 1080},
                 {1920, 1080, 1920, 1080},
                 {800, 800, 1080, 1080},
                 {0, 0, 1080, 1080}};  // a zero-sized (minimised) window keeps the last screen
    for (const Case& c : cases) {
        Screen::FollowWindow(c.ww, c.wh);
        EXPECT_EQ(Screen::width(), c.sw) << c.ww << "x" << c.wh;
        EXPECT_EQ(Screen::height(), c.sh) << c.ww << "x" << c.wh;
    }
    Screen::ResetSize();
}
