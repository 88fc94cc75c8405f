// The cause the death trace gives: what knocked the fighter down last, unless it got up since.
#include <string>

#include "tests/game/Wobbet/FighterFixture.h"

using namespace wobbet_test;
using engine::Vector3;

namespace {

// The flags are applied in field order (blow, push, wait to get up), and `cause` is the text
// expected in the trace. With blow and push both set, the push lands on a fighter already down, so
// "blow" stands.
struct Case {
    const char* name;
    bool blow, push, getUp;
    const char* cause;
};

class DeathCause : public FighterFixture, public ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(DeathCause, TheDeathTraceTellsWhetherABlowAHazardPushOrNothingPutTheFighterThere) {
    const Case& c = GetParam();
    Floor();
    auto* victim = Enemy({0, 0, 0});
    auto* author = Enemy({0, 0, -1.2f});
    Manager();
    Steps(2);
    if (c.blow) victim->BeingAttack(author);
    if (c.push) victim->AddForceExternal(victim->transform()->position(), Vector3::zero());
    if (c.getUp) {
        // At 50 steps a second, 400 steps is 8 s of simulated time. The cap turns a fighter that
        // stays down into a failed assertion instead of an endless loop.
        for (int k = 0; k < 400 && victim->beingAttacked(); ++k) Steps(1);
        ASSERT_FALSE(victim->beingAttacked()) << "never got up";
    }
    victim->ExternalDeath();
    const auto deaths = TraceOf("death");
    // ASSERT, not EXPECT: with no death traced, the next line would index an empty vector.
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].value("cause", ""), std::string(c.cause));
}

// The names become test name suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(EveryCause, DeathCause,
                         ::testing::Values(Case{"Blow", true, false, false, "blow"},
                                           Case{"HazardPush", false, true, false, "hazard"},
                                           Case{"PushWhileDownFromABlow", true, true, false, "blow"},
                                           Case{"NothingItSteppedInByItself", false, false, false, "fall"},
                                           Case{"PushedThenUpAgain", false, true, true, "fall"}),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });
