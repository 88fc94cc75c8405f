// Fitting cameras to the screen's shape, once at scene start.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/App/AspectFilter.h"
#include "game/App/AspectRaito.h"
#include "game/App/CameraAspect3D.h"
#include "tests/support/HeadlessWorld.h"

using engine::Camera;
using engine::GameObject;
using engine::Screen;

namespace {
class AspectTest : public ::testing::Test, public wobbet_test::HeadlessWorld {
protected:
    // The screen size is static state that would carry over into the next test, so it is put back
    // once the world has stopped.
    ~AspectTest() override {
        Stop();
        Screen::ResetSize();
    }
};

AspectFilter F(float w, float h, float size) {
    return AspectFilter{w, h, size};
}
}  // namespace

TEST(AspectFilterText, AspectAndTextForm) {
    EXPECT_EQ(F(9, 16, 5).ToString(), "Width: 9, Height: 16, Aspect: 0.5625");
    EXPECT_EQ(F(2, 3, 5).ToString(), "Width: 2, Height: 3, Aspect: 0.6666667");
    // A zero side gives an aspect of 0 instead of being divided: 9 / 0 would be infinity and 0 / 0
    // would be NaN, and either would upset the comparison of ratios.
    EXPECT_EQ(F(0, 16, 5).Aspect(), 0.0f);
    EXPECT_EQ(F(9, 0, 5).Aspect(), 0.0f);
    EXPECT_EQ(F(0, 0, 0).ToString(), "Width: 0, Height: 0, Aspect: 0");
}

// Choose compares the distance between width / height ratios. A 1080x1920 screen is 0.5625, so
// 9:16 is 0 away and 3:4 (0.75) is 0.1875 away. In the tie, 1:2 is 0.5 and 5:8 is 0.625, both
// exactly 0.0625 from 9:16, and the earlier entry stays.
TEST(AspectChoice, ClosestRatioWinsEarlierOnTies) {
    struct Case {
        const char* what;
        std::vector<AspectFilter> filters;
        int w, h;
        // Entries within one table have different sizes, so the size alone tells which of them was
        // picked.
        float size;
    } cases[] = {
        {"9:16 beats 3:4 on a 1080x1920 screen", {F(3, 4, 7), F(9, 16, 5)}, 1080, 1920, 5},
        {"same ratio twice: the first", {F(9, 16, 5), F(18, 32, 6)}, 1080, 1920, 5},
        {"equally close from both sides: the first", {F(1, 2, 4), F(5, 8, 6)}, 9, 16, 4},
        {"an empty table: all zeros", {}, 1080, 1920, 0},
        {"a zero-sided entry is replaced by the next", {F(0, 16, 9), F(3, 4, 7)}, 1080, 1920, 7},
        {"a zero-sided entry after a good one is never taken", {F(3, 4, 7), F(0, 16, 9)}, 1080, 1920, 7},
        {"only zero-sided entries: the last one", {F(0, 16, 9), F(9, 0, 8)}, 1080, 1920, 8},
        {"tablet", {F(9, 16, 5), F(3, 4, 7), F(9, 19.5f, 4)}, 1536, 2048, 7},
        {"tall phone", {F(9, 16, 5), F(3, 4, 7), F(9, 19.5f, 4)}, 1080, 2340, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(AspectRaito::Choose(c.filters, c.w, c.h).orthoSize, c.size) << c.what;
}

TEST_F(AspectTest, OrthographicSizeIsSetOnceAtStartAndLogged) {
    Screen::SetSize(1080, 1920);
    auto* go = GameObject::Create("Main Camera");
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    auto* fit = go->AddComponent<AspectRaito>();
    // Filling the table after AddComponent works because the fit waits for the first frame; the
    // instance, in contrast, is already set before it.
    fit->filters = {F(3, 4, 7), F(9, 16, 5)};
    EXPECT_EQ(AspectRaito::instance.get(), fit);
    engine().Frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Width: 9, Height: 16, Aspect: 0.5625");

    Screen::SetSize(1536, 2048);  // no reaction to later changes
    engine().Frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f);

    // Without filters the chosen entry is all zeros, and the camera ends up with a size of 0. A
    // scene that uses the component has to supply a table.
    auto* empty = GameObject::Create("Other Camera");
    auto* cam2 = empty->AddComponent<Camera>();
    empty->AddComponent<AspectRaito>();
    engine().Frame();
    EXPECT_FLOAT_EQ(cam2->orthographicSize, 0.0f);
}

// The offset along z is depth times the amount by which the screen's ratio falls short of the
// reference, and never less than nothing. The defaults act as a depth of 5 and a reference of 0.6:
// 100x1000 is 0.1, which is 0.5 short, so z goes from 2 to 4.5. A width of 0 counts as ratio 0 and
// gives the full 3 units, while a height of 0 gives no offset.
TEST_F(AspectTest, PerspectiveCameraBacksOffOnNarrowScreens) {
    struct Case {
        int w, h;
        float z;
    } cases[] = {
        {1080, 2340, 2 + 5 * (0.6f - 1080.0f / 2340.0f)},  // t about 0.1385: about 0.692 units back
        {1536, 2048, 2},                                   // wider than the reference: no offset
        {960, 1600, 2},                                    // exactly the reference
        {100, 1000, 2 + 5 * 0.5f},
        {0, 1000, 2 + 5 * 0.6f},
        {0, 0, 2},  // no shape: no offset, no NaN
        {1080, 0, 2},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        auto* go = GameObject::Create("Camera 3D");
        // A start away from the origin shows that the offset is added to the placed z and that x
        // and y are left alone.
        go->transform()->SetLocalPosition({1, 3, 2});
        go->AddComponent<Camera>();
        // No frame runs before the position is read, so this component fits the camera as it is
        // added, unlike AspectRaito.
        go->AddComponent<CameraAspect3D>();
        const auto p = go->transform()->localPosition();
        EXPECT_FLOAT_EQ(p.x, 1) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(p.y, 3);
        EXPECT_NEAR(p.z, c.z, 1e-5) << c.w << "x" << c.h;
    }
    // From the origin, z is the bare offset: 5 * (0.6 - 0.4615) is about 0.692.
    Screen::SetSize(1080, 2340);
    auto* go = GameObject::Create("Camera 3D");
    auto* fit = go->AddComponent<CameraAspect3D>();
    EXPECT_NEAR(go->transform()->localPosition().z, 0.692f, 1e-3);
    // A reference of 0 x 0 has no shape either.
    fit->width = 0;
    fit->height = 0;
    EXPECT_EQ(fit->Offset(1080, 1920), 0.0f);
}

TEST_F(AspectTest, RefitOnResizeFollowsTheScreenWhenTheSceneAsksForIt) {
    Screen::SetSize(1080, 1920);
    auto* ortho = GameObject::Create("Main Camera");
    auto* cam = ortho->AddComponent<Camera>();
    cam->orthographic = true;
    auto* fit = ortho->AddComponent<AspectRaito>();
    fit->filters = {F(9, 16, 5), F(16, 9, 3), F(9, 19.5f, 6)};
    fit->refitOnResize = true;

    auto* persp = GameObject::Create("Lens");
    persp->AddComponent<Camera>();
    auto* dolly = persp->AddComponent<CameraAspect3D>();
    dolly->width = 1080;
    dolly->height = 1920;
    dolly->depth = -4;
    dolly->refitOnResize = true;
    // Adding the component has already fitted it with the default reference, where 0.5625 is
    // 0.0375 short and gives 0.1875. The new fields need a fresh fit, and z must come to 0, so a
    // new offset replaces the old one instead of adding to it.
    dolly->UpdateAspect();

    engine().Frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f);
    EXPECT_FLOAT_EQ(persp->transform()->localPosition().z, 0.0f);

    struct Step {
        int w, h;
        float size, z;
    } steps[] = {
        {1920, 1080, 3, 0},                                       // landscape: wider, no dolly
        {1080, 2340, 6, -4 * (1080.0f / 1920 - 1080.0f / 2340)},  // a tall phone: backs off
        {1080, 1920, 5, 0},                                       // and back again
    };
    // One pair of cameras goes through all the sizes, so an offset that piled up would show in the
    // last step. The negative depth turns the direction round: on 1080x2340 the shortfall is
    // 0.5625 - 0.4615, and z becomes about -0.404.
    for (const Step& s : steps) {
        Screen::SetSize(s.w, s.h);
        engine().Frame();
        EXPECT_FLOAT_EQ(cam->orthographicSize, s.size) << s.w << "x" << s.h;
        EXPECT_NEAR(persp->transform()->localPosition().z, s.z, 1e-5) << s.w << "x" << s.h;
    }
}
