// The test arena played headless by the autopilot: blows knock AI fighters into the water and
// the trace tells each death, then its kill, naming the fighters by name and id.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenarios/Scenario.h"

namespace {

using scenario::Json;

TEST(SandboxAutopilot, ABlowKnocksAnAIFighterIntoTheWaterAndTheTraceTellsDeathThenKill) {
    // Matches are chaotic: a seed may end without a blow into the water; a few seeds must not.
    int blowsByTheUser = 0;
    for (const char* seed : {"3", "1", "2", "4"}) {
        const std::string dir = scenario::TempDir(std::string("sandbox-autopilot-") + seed);
        auto r = scenario::Run({"--headless", "--scene", "Sandbox", "--autopilot", "--seconds", "60", "--seed", seed,
                                "--data-dir", dir + "/data"},
                               dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_NE(r.First("scene"), nullptr);
        EXPECT_EQ((*r.First("scene"))["name"], "Sandbox");

        // Every death is followed by its kill (when someone is credited), never the other way round.
        for (size_t i = 0; i < r.trace.size(); ++i) {
            const Json& d = r.trace[i];
            if (d["ev"] != "death") continue;
            ASSERT_TRUE(d.contains("fighter") && d.contains("id")) << d.dump();
            for (size_t j = 0; j < r.trace.size(); ++j) {
                const Json& k = r.trace[j];
                if (k["ev"] != "kill" || k["victimId"] != d["id"]) continue;
                EXPECT_GT(j, i) << "kill before its death: " << k.dump();
                EXPECT_EQ(k["victim"], d["fighter"]);
                ASSERT_TRUE(k.contains("killer") && k.contains("killerId") && k.contains("points")) << k.dump();
                EXPECT_NE(k["killerId"], d["id"]);
                if (k["killer"] == "Player" && d["fighter"] != "Player") ++blowsByTheUser;
            }
        }
        // The victims went into the water: the splash sound of each death.
        EXPECT_GE(r.Events("sound").size(), r.Events("death").size());
        if (!r.Events("death").empty()) {
            bool water = false;
            for (auto& s : r.Events("sound")) water = water || s["key"] == "Water";
            EXPECT_TRUE(water) << "seed " << seed;
        }
        if (blowsByTheUser > 0) break;
    }
    EXPECT_GE(blowsByTheUser, 1) << "the autopilot knocked nobody into the water in 60 s on any of four seeds";
}

}  // namespace
