#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/QualityGovernor.h"
#include "engine/render/RenderQuality.h"

using engine::QualityGovernor;
using engine::QualityTier;

namespace {

// A made-up machine: how long a frame takes at each tier, in seconds, at a given time.
using Machine = std::function<double(QualityTier, double now)>;

struct SimRun {
    QualityTier finalTier;
    int changes;
    std::vector<QualityTier> path;
};

// Steps the governor on the simulated clock for `seconds`, frame after frame; without vsync a
// frame's interval is its work, with vsync it is rounded up to whole refreshes of 60 Hz.
SimRun Simulate(QualityGovernor& g, const Machine& m, double seconds, bool vsync = false) {
    SimRun r{g.tier(), 0, {g.tier()}};
    double now = 0;
    while (now < seconds) {
        const double work = m(g.tier(), now);
        double interval = work;
        if (vsync) {
            const double refresh = 1.0 / 60;
            interval = std::max(1.0, std::ceil(work / refresh - 1e-9)) * refresh;
        }
        now += interval;
        if (g.OnFrame(now, interval, work)) r.path.push_back(g.tier());
    }
    r.finalTier = g.tier();
    r.changes = g.changes();
    return r;
}

double Ms(double ms) {
    return ms / 1000.0;
}

}  // namespace

TEST(QualityGovernor, StepsDownUntilTheRateHoldsAndStaysThere) {
    // High 30 ms, medium 20 ms, low 12 ms, lowest 8 ms: low is the first that holds 60 Hz.
    const Machine m = [](QualityTier t, double) {
        const double ms[] = {8, 12, 20, 30};
        return Ms(ms[static_cast<int>(t)]);
    };
    QualityGovernor g(QualityTier::High);
    const SimRun r = Simulate(g, m, 600);
    EXPECT_EQ(r.finalTier, QualityTier::Low);
    EXPECT_EQ(r.changes, 2) << "high -> medium -> low, then nothing for ten minutes";
}

TEST(QualityGovernor, StepsBackUpWhenTheLoadGoes) {
    // A busy spell in the first 20 s (every tier three times as slow), then a fast machine.
    const Machine m = [](QualityTier t, double now) {
        const double ms[] = {3, 4, 5, 7};
        return Ms(ms[static_cast<int>(t)] * (now < 20 ? 4.0 : 1.0));
    };
    QualityGovernor g(QualityTier::High);
    const SimRun r = Simulate(g, m, 120);
    ASSERT_GE(r.path.size(), 3u);
    EXPECT_LT(static_cast<int>(r.path[1]), static_cast<int>(QualityTier::High)) << "stepped down in the busy spell";
    EXPECT_EQ(r.finalTier, QualityTier::High) << "and back up after it";
}

TEST(QualityGovernor, NeverSwingsBetweenATierThatFitsAndOneThatDoesNot) {
    // Medium has lots of room (7 ms) but high misses the rate (19 ms): the classic trap where a
    // naive controller steps up, drops, steps up again...
    const Machine m = [](QualityTier t, double) {
        const double ms[] = {4, 5, 7, 19};
        return Ms(ms[static_cast<int>(t)]);
    };
    for (bool vsync : {false, true}) {
        QualityGovernor g(QualityTier::Medium);
        const SimRun r = Simulate(g, m, 1800, vsync);
        EXPECT_EQ(r.finalTier, QualityTier::Medium) << "vsync " << vsync;
        EXPECT_LE(r.changes, 2) << "one try of high at most, over half an hour (vsync " << vsync << ")";
    }
}

TEST(QualityGovernor, ATierThatOnlyJustMakesTheRateStepsDownOnceForRoom) {
    // Low takes 16.8 ms a frame (59.5 fps: inside the 12 % allowance, but no room at all); lowest
    // 11 ms. With vsync the same low frames would show as whole 60 Hz refreshes or misses: work
    // decides, not the interval. A tier with room (10 ms under vsync) is kept.
    for (bool vsync : {false, true}) {
        QualityGovernor g(QualityTier::Low);
        const SimRun r = Simulate(
            g,
            [](QualityTier t, double) {
                const double ms[] = {11, 16.8, 25, 40};
                return Ms(ms[static_cast<int>(t)]);
            },
            300, vsync);
        EXPECT_EQ(r.finalTier, QualityTier::Lowest) << "vsync " << vsync;
        EXPECT_EQ(r.changes, 1) << "vsync " << vsync;
    }
    QualityGovernor roomy(QualityTier::Low);
    const SimRun kept = Simulate(
        roomy, [](QualityTier t, double) { return Ms(t == QualityTier::Low ? 10 : 17); }, 300, true);
    EXPECT_EQ(kept.finalTier, QualityTier::Low);
    EXPECT_EQ(kept.changes, 0);
}

TEST(QualityGovernor, AFastMachineKeepsTheFullLookAndAnOverloadedOneTheCheapest) {
    QualityGovernor fast(QualityTier::High);
    EXPECT_EQ(Simulate(
                  fast, [](QualityTier, double) { return Ms(5); }, 300, true)
                  .changes,
              0);

    QualityGovernor slow(QualityTier::High);
    const SimRun r = Simulate(
        slow, [](QualityTier, double) { return Ms(50); }, 300);
    EXPECT_EQ(r.finalTier, QualityTier::Lowest);
    EXPECT_EQ(r.changes, 2)
        << "two tiers at once while far too slow, then it cannot go lower and does not try to go up";
}

TEST(RenderQuality, ModesAndTiers) {
    engine::QualityMode m{};
    for (const char* name : {"auto", "high", "low"}) {
        ASSERT_TRUE(engine::ParseQualityMode(name, m)) << name;
        EXPECT_STREQ(engine::ToString(m), name);
    }
    EXPECT_FALSE(engine::ParseQualityMode("ultra", m));
    const auto high = engine::RenderQuality::ForTier(QualityTier::High);
    const auto low = engine::RenderQuality::ForTier(QualityTier::Low);
    EXPECT_GT(high.msaaSamples, 0);
    EXPECT_EQ(low.msaaSamples, 0);
    EXPECT_LT(low.shadowMapSize, high.shadowMapSize);
    EXPECT_TRUE(low.cheapLighting);
    EXPECT_FALSE(high.cheapLighting);
    EXPECT_EQ(high.sceneScale, 1.0f);
    // High is the full look: none of the cheap paths.
    EXPECT_FALSE(high.lowDetailMeshes || high.oneLevelTextures || high.blobShadows);
    // Each tier down gives up at least what the one above gave up.
    for (QualityTier t : {QualityTier::Medium, QualityTier::Low, QualityTier::Lowest}) {
        const auto above = engine::RenderQuality::ForTier(static_cast<QualityTier>(static_cast<int>(t) + 1));
        const auto q = engine::RenderQuality::ForTier(t);
        SCOPED_TRACE(engine::ToString(t));
        EXPECT_LE(q.msaaSamples, above.msaaSamples);
        EXPECT_LE(q.shadowMapSize, above.shadowMapSize);
        EXPECT_LE(q.sceneScale, above.sceneScale);
        EXPECT_GE(q.cheapLighting, above.cheapLighting);
        EXPECT_GE(q.lowDetailMeshes, above.lowDetailMeshes);
        EXPECT_GE(q.oneLevelTextures, above.oneLevelTextures);
        EXPECT_GE(q.blobShadows, above.blobShadows);
    }
    EXPECT_TRUE(engine::RenderQuality::ForTier(QualityTier::Lowest).blobShadows);
    // The cheap tiers' scene shrinks in a large window so that it costs about the same; high keeps
    // the window's resolution at any size.
    EXPECT_FLOAT_EQ(low.SceneScaleFor(540, 960), 0.75f);
    const float wide = low.SceneScaleFor(1280, 720);
    EXPECT_LT(wide, 0.75f);
    EXPECT_NEAR(1280 * wide * 720 * wide, low.maxScenePixels, low.maxScenePixels * 0.01);
    EXPECT_GE(low.SceneScaleFor(16384, 16384), 0.25f);
    EXPECT_FLOAT_EQ(high.SceneScaleFor(3840, 2160), 1.0f);
}
