// The spinner: the result rule, the artwork's sectors against the wheel's rotation, and whole
// spins of the shipped scene (free run, braking, snap, result card, sound).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

#include "PartyWorld.h"
#include "content/prefabs/PartyArt.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PartyTools/Whirlo/UISpin.h"

using content::PartyArt;
using party::PartyWorld;
using Whirlo::UISpin;

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// The picture point under the marker (straight above the centre, `radius` of the picture's size
/// out) when the wheel is turned `degrees` about z, in picture fractions.
engine::Vector2 UnderMarker(float degrees, float radius) {
    const engine::Vector3 local =
        engine::Quaternion::Inverse(engine::Quaternion::Euler(0, 0, degrees)) * engine::Vector3(0, 1, 0);
    return {0.5f + radius * local.x, 0.5f + radius * local.y};
}
/// Inside the sectors, outside the labels.
constexpr float kProbe = 0.42f;

bool Near(engine::Color a, engine::Color b, float tol) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

UISpin& Spinner() { return *UISpin::instance; }

}  // namespace

TEST(Spinner, ResultIsTheNextBoundaryInTheDirectionOfTravel) {
    struct Case {
        float z;
        bool clockWise;
        int labels;
        float target;
        int index;
    } cases[] = {
        {45, true, 12, 30, 1},    {45, false, 12, 60, 2},   {90, true, 12, 90, 3},   {90, false, 12, 120, 4},
        {359, true, 12, 330, 11}, {359, false, 12, 360, 0}, {0, true, 12, 0, 0},     {0, false, 12, 30, 1},
        {200, false, 5, 210, 0},  {100, true, 5, 90, 3},    {149.5f, false, 5, 150, 0},
    };
    for (const Case& c : cases) {
        float target = -1;
        EXPECT_EQ(UISpin::ResultIndex(c.z, c.clockWise, c.labels, &target), c.index)
            << c.z << (c.clockWise ? " cw" : " ccw") << " of " << c.labels;
        EXPECT_FLOAT_EQ(target, c.target) << c.z;
    }
}

TEST(Spinner, WheelArtShowsSectorKAtTheMarkerAtRotationKTimes30) {
    const std::vector<std::string> labels = {"A", "B", "C", "D", "E"};
    std::vector<engine::Color> colors;
    for (int i = 0; i < 12; ++i) colors.push_back(engine::Color(0.05f + 0.075f * static_cast<float>(i), 0.3f, 0.9f - 0.07f * static_cast<float>(i), 1));
    auto wheel = PartyArt::Wheel(labels, colors, 256);
    for (int k = 0; k < 12; ++k) {
        const engine::Vector2 uv = UnderMarker(static_cast<float>(k) * 30, kProbe);
        EXPECT_EQ(PartyArt::WheelSectorAt(uv), k);
        // Sectors past the five labels repeat sector 0, where the result falls back to it.
        const engine::Color want = colors[static_cast<size_t>(k < 5 ? k : 0)];
        const engine::Color got = wheel->texture->GetPixelBilinear(uv.x, uv.y);
        EXPECT_TRUE(Near(got, want, 0.04f)) << "sector " << k << ": " << got.r << " " << got.g << " " << got.b;
        // Half a sector on, the marker is on a boundary between k and k + 1.
        EXPECT_EQ(PartyArt::WheelSectorAt(UnderMarker(static_cast<float>(k) * 30 + 14, kProbe)), k);
        EXPECT_EQ(PartyArt::WheelSectorAt(UnderMarker(static_cast<float>(k) * 30 + 16, kProbe)), (k + 1) % 12);
    }
}

TEST(Spinner, SettingsThatCannotWorkNameTheirField) {
    struct Case {
        std::vector<std::string> labels;
        size_t colours;
        float minForce, maxForce;
        const char* field;
    } cases[] = {
        {{}, 12, 1, 2, "spinResults"},
        {{"a", "b", "c"}, 2, 1, 2, "resultColors"},
        {{"a"}, 1, 3, 2, "minForce"},
        {{"a"}, 1, -1, 2, "minForce"},
    };
    for (const Case& c : cases) {
        UISpin spin;
        spin.spinResults = c.labels;
        spin.resultColors.assign(c.colours, engine::Color::white());
        spin.minForce = c.minForce;
        spin.maxForce = c.maxForce;
        try {
            spin.Validate();
            ADD_FAILURE() << c.field;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST(Spinner, ASpinRunsFreeBrakesSnapsAndShowsTheSectorAtTheMarker) {
    // Seeds until both directions were spun.
    std::set<bool> directions;
    for (std::uint32_t seed = 1; seed <= 8 && directions.size() < 2; ++seed) {
        SCOPED_TRACE(seed);
        PartyWorld w;
        w.Open("Spinner", seed);
        w.Script(R"({"t":1.0,"button":"SpinButton"})");
        w.RunUntil(1.05);
        ASSERT_TRUE(Spinner().isSpinning);
        directions.insert(Spinner().clockWise());
        engine::Rigidbody2D& body = *Spinner().spinBody;
        engine::AudioSource& sound = *Spinner().spinSound;
        const float spinTime = Spinner().spinTime();
        // The sound starts with the spin, at a pitch that follows the speed.
        EXPECT_EQ(w.Events("sound", "key", "Spin").size(), 1u);
        EXPECT_TRUE(sound.isPlaying());
        const float fastPitch = sound.pitch();
        EXPECT_NEAR(fastPitch, UISpin::minPitch + (UISpin::maxPitch - UISpin::minPitch) *
                                                      std::min(1.0f, std::fabs(body.angularVelocity()) / 1000.0f),
                    0.05f);
        EXPECT_GT(std::fabs(body.angularVelocity()), 500.0f);
        EXPECT_EQ(Spinner().clockWise(), body.angularVelocity() < 0);
        EXPECT_FALSE(engine::GameObject::Find("SpinButton"));

        // Free for fastDur seconds of real time: the drag stays low, no result.
        w.RunUntil(spinTime + Spinner().fastDur - kFrame);
        EXPECT_FALSE(Spinner().isCalculatingResult);
        EXPECT_FLOAT_EQ(body.angularDrag(), UISpin::minAngular);
        EXPECT_GT(std::fabs(body.angularVelocity()), UISpin::kStopSpeed);
        // Then braking: the drag ramps up to 1 over one second.
        w.RunUntil(spinTime + Spinner().fastDur + 1.2);
        EXPECT_FLOAT_EQ(body.angularDrag(), UISpin::maxAngular);
        EXPECT_LT(sound.pitch(), fastPitch);

        while (!Spinner().isCalculatingResult && w.now() < 30) w.Step();
        ASSERT_TRUE(Spinner().isCalculatingResult);
        EXPECT_LE(std::fabs(body.angularVelocity()), UISpin::kStopSpeed);
        w.RunUntil(w.now() + 1.0);

        auto spins = w.Events("spin");
        ASSERT_EQ(spins.size(), 1u);
        const int index = spins[0]["index"];
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 12);
        EXPECT_EQ(spins[0]["label"], Spinner().spinResults[static_cast<size_t>(index)]);
        EXPECT_EQ(Spinner().spinResultText->text.str(), Spinner().spinResults[static_cast<size_t>(index)]);
        EXPECT_EQ(Spinner().resultColor->color, Spinner().resultColors[static_cast<size_t>(index)]);
        EXPECT_TRUE(Spinner().spinResult->activeSelf());
        auto landed = w.Events("sound", "key", "GameOver1");
        ASSERT_EQ(landed.size(), 1u);
        EXPECT_EQ(landed[0]["frame"], spins[0]["frame"]);
        EXPECT_FALSE(sound.isPlaying());

        // The wheel rests on the result's boundary, and the picture shows that sector there.
        const float z = Spinner().spinBody->transform()->localEulerAngles().z;
        EXPECT_NEAR(std::remainder(z - static_cast<float>(index) * 30, 360.0f), 0.0f, 0.05f) << z;
        auto* picture = Spinner().spinBody->gameObject()->GetComponent<engine::Image>();
        ASSERT_TRUE(picture && picture->sprite);
        EXPECT_EQ(PartyArt::WheelSectorAt(UnderMarker(z, kProbe)), index);
        // It stays put.
        w.Step(30);
        EXPECT_NEAR(std::remainder(Spinner().spinBody->transform()->localEulerAngles().z - z, 360.0f), 0.0f, 0.01f);
        EXPECT_TRUE(w.errors.empty());
    }
    EXPECT_EQ(directions.size(), 2u);
}

TEST(Spinner, AWeakSpinIsDecidedTheMomentTheFreeRunEnds) {
    PartyWorld w;
    w.Open("Spinner");
    Spinner().minForce = Spinner().maxForce = 0.05f;  // about 3 degrees per second
    w.Script(R"({"t":1.0,"button":"SpinButton"})");
    w.RunUntil(1.05);
    ASSERT_TRUE(Spinner().isSpinning);
    ASSERT_LT(std::fabs(Spinner().spinBody->angularVelocity()), UISpin::kStopSpeed);
    const double decided = Spinner().spinTime() + Spinner().fastDur;
    w.RunUntil(decided - kFrame / 2);
    EXPECT_FALSE(Spinner().isCalculatingResult);  // slow all along, but still in the free run
    w.Step();
    EXPECT_TRUE(Spinner().isCalculatingResult);
    // The snap takes half a second of game time, then the card opens.
    w.RunUntil(decided + 0.5 - kFrame);
    EXPECT_TRUE(w.Events("spin").empty());
    w.RunUntil(decided + 0.5 + 3 * kFrame);
    EXPECT_EQ(w.Events("spin").size(), 1u);
}
