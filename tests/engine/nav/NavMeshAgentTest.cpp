#include <gtest/gtest.h>

#include <cmath>

#include "NavTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/scenario/NavIslandLevel.h"

using namespace engine;

namespace {

class NavMeshAgentTest : public ::testing::Test {
protected:
    NavMeshAgentTest() { EXPECT_TRUE(NavMeshWorld::Get().Build(level.ToBuildInput(), {})); }

    NavMeshAgent* MakeAgent(Vector3 at) {
        GameObject* go = GameObject::Create("Prop");
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    navtest::World world;
    NavIslandLevel level;
};

}  // namespace

TEST_F(NavMeshAgentTest, ReachesItsDestinationAroundTheHoleWithinItsSpeed) {
    NavMeshAgent* agent = MakeAgent({-8, 0, 0});
    agent->speed = 4;
    agent->acceleration = 10;
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vector3 goal{8, 0, 1};  // straight across the open hole
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    const float pathLength = agent->remainingDistance();
    EXPECT_GT(pathLength, 16.5f);

    Transform* t = agent->transform();
    world.Step();  // the first frame has no time in it: the object only lands on the mesh
    Vector3 last = t->position();
    int frames = 0;
    while (agent->remainingDistance() > 1e-4f && frames < 60 * 20) {
        world.Step();
        ++frames;
        const Vector3 p = t->position();
        EXPECT_LE(Vector3::Distance(p, last), 4.0f / 60.0f + 1e-3f);
        for (const auto& h : level.holes) ASSERT_FALSE(h.Contains(p)) << p.x << ", " << p.z;
        EXPECT_NEAR(agent->velocity().magnitude() * Time::deltaTime(), Vector3::Distance(p, last), 1e-3f);
        last = p;
    }
    EXPECT_LT(Horizontal(t->position(), goal), 0.05f);
    EXPECT_NEAR(t->position().y, 0.0f, 0.1f);
    // At top speed most of the way: not much longer than length / speed.
    EXPECT_LT(frames / 60.0f, pathLength / 4.0f + 1.0f);
    world.Step(10);
    EXPECT_LT(agent->velocity().magnitude(), 1e-4f);
    EXPECT_LT(Horizontal(t->position(), goal), 0.05f);
}

TEST_F(NavMeshAgentTest, StopsShortByTheStoppingDistanceAndTurnsTowardsItsMotion) {
    NavMeshAgent* agent = MakeAgent({-18, 0, -12});
    agent->stoppingDistance = 2;
    agent->angularSpeed = 90;
    ASSERT_TRUE(agent->SetDestination({-10, 0, -12}));  // due +x, open floor
    world.Step(2);
    // 90°/s from facing +z: still turning after a couple of frames.
    const float early = agent->transform()->eulerAngles().y;
    EXPECT_GT(early, 0.5f);
    EXPECT_LT(early, 10.0f);
    world.Step(60 * 6);
    EXPECT_NEAR(agent->transform()->position().x, -12.0f, 0.05f);
    EXPECT_NEAR(agent->transform()->eulerAngles().y, 90.0f, 0.5f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), 2.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, WithoutPositionUpdatesTheObjectStaysAndTheAgentWalksOn) {
    NavMeshAgent* agent = MakeAgent({-18, 1.2f, 18});  // a fighter's root stands above the floor
    agent->updatePosition = false;
    agent->updateRotation = false;
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->nextPosition().y, 0.0f, 0.1f);
    ASSERT_TRUE(agent->SetDestination({-10, 0, 18}));
    world.Step(60);
    Transform* t = agent->transform();
    EXPECT_FLOAT_EQ(t->position().x, -18.0f);
    EXPECT_EQ(t->rotation(), Quaternion::identity());
    EXPECT_GT(agent->nextPosition().x, -16.5f);

    // Game code moves the object; the agent ignores it until updates come back on, and then
    // the object jumps to the agent.
    t->SetPosition({-18, 1.2f, 17});
    world.Step();
    EXPECT_FLOAT_EQ(t->position().z, 17.0f);
    agent->updatePosition = true;
    world.Step();
    EXPECT_NEAR(t->position().x, agent->nextPosition().x, 1e-5f);
    EXPECT_NEAR(t->position().z, 18.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, AnObjectMovedByGameCodeTakesItsAgentAlong) {
    NavMeshAgent* agent = MakeAgent({-18, 0, -18});
    ASSERT_TRUE(agent->SetDestination({-18, 0, -10}));
    world.Step(20);
    agent->transform()->SetPosition({10, 0, 10});
    world.Step();
    EXPECT_LT(Horizontal(agent->nextPosition(), {10, 0, 10}), 0.2f);
    // It plans again from there, still to its destination, and gets there.
    world.Step(60 * 12);
    EXPECT_LT(Horizontal(agent->transform()->position(), {-18, 0, -10}), 0.05f);

    EXPECT_TRUE(agent->Warp({0, 0, 15}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(Horizontal(agent->transform()->position(), {0, 0, 15}), 1e-3f);
    EXPECT_FALSE(agent->Warp({0, 0, 60}));
}

TEST_F(NavMeshAgentTest, AnAgentOffTheMeshRefusesDestinationsUntilAMeshIsBuiltUnderIt) {
    NavMesh::Clear();
    NavMeshAgent* agent = MakeAgent({-18, 0, -18});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({-10, 0, -18}));
    world.Step();
    ASSERT_TRUE(NavMeshWorld::Get().Build(level.ToBuildInput(), {}));
    world.Step();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({-10, 0, -18}));

    // Time scale 0 holds it still.
    Time::timeScale = 0;
    const Vector3 before = agent->transform()->position();
    world.Step(30);
    EXPECT_EQ(agent->transform()->position(), before);
    Time::timeScale = 1;
    world.Step(30);
    EXPECT_GT(agent->transform()->position().x, before.x + 0.5f);
}

namespace {

void ExpectSameBits(Vector3 a, Vector3 b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

/// Everything an agent shows of its path and its walk, bit for bit.
void ExpectSameAgent(const NavMeshAgent& a, const NavMeshAgent& b, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(a.hasPath(), b.hasPath());
    EXPECT_EQ(a.pathStatus(), b.pathStatus());
    ASSERT_EQ(a.path().corners.size(), b.path().corners.size());
    for (size_t i = 0; i < a.path().corners.size(); ++i) ExpectSameBits(a.path().corners[i], b.path().corners[i]);
    EXPECT_EQ(a.remainingDistance(), b.remainingDistance());
    ExpectSameBits(a.steeringTarget(), b.steeringTarget());
    ExpectSameBits(a.velocity(), b.velocity());
    ExpectSameBits(a.nextPosition(), b.nextPosition());
    ExpectSameBits(a.transform()->position(), b.transform()->position());
}

}  // namespace

TEST_F(NavMeshAgentTest, ADeferredDestinationPlansTheSamePathAsAnAnsweredOne) {
    struct Case {
        const char* name;
        float speed;
        bool clearBeforeReading;  // the mesh goes between the request and the first look
    };
    const Case cases[] = {{"walking", 4.0f, false}, {"standing", 0.0f, false}, {"standing, mesh cleared", 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* now = MakeAgent({-18, 1.2f, 18});
        NavMeshAgent* later = MakeAgent({-18, 1.2f, 18});
        for (NavMeshAgent* a : {now, later}) {
            a->speed = c.speed;
            a->updatePosition = false;
            a->updateRotation = false;
        }
        world.Step();
        ASSERT_TRUE(now->SetDestination({8, 0, 1}));
        later->SetDestinationDeferred({8, 0, 1});
        world.Step(30);
        // Plans are made on the mesh they were asked on, whatever comes after.
        if (c.clearBeforeReading) NavMesh::Clear();
        ExpectSameAgent(*now, *later, "after the first walk");
        if (c.clearBeforeReading) {
            ASSERT_TRUE(NavMeshWorld::Get().Build(level.ToBuildInput(), {}));
            world.Step();
        }
        // The same destination again keeps the path; a new one replaces a plan never looked at.
        EXPECT_TRUE(now->SetDestination({8, 0, 1}));
        later->SetDestinationDeferred({8, 0, 1});
        EXPECT_TRUE(now->SetDestination({-10, 0, -12}));
        later->SetDestinationDeferred({0, 0, 15});
        later->SetDestinationDeferred({-10, 0, -12});
        world.Step(30);
        ExpectSameAgent(*now, *later, "after a new destination");
        Object::Destroy(now->gameObject());
        Object::Destroy(later->gameObject());
        world.Step();
    }
}
