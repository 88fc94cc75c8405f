#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using QueryTest = PhysicsFixture;

// Every collider that meets the sphere comes back, nearest first, filtered by layer mask and by
// the trigger switch; colliders just out of reach do not.
TEST_F(QueryTest, OverlapSphereReturnsEveryColliderMeetingItFilteredByMask) {
    const float r = 1.0f;
    // Names record what we expect: a = meets the sphere, x = just out of reach.
    OnLayer(Sphere("a-sphere", {1.4f, 0, 0}, 0.5f, false), 0);  // gap -0.1
    OnLayer(Sphere("x-sphere", {-1.6f, 0, 0}, 0.5f, false), 0);  // gap 0.1
    {
        GameObject* go = OnLayer(GameObject::Create("a-capsule"), 1);
        go->transform()->SetPosition({0, 0, 1.9f});
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(0.3f);
        c->SetHeight(3.0f);
        c->SetDirection(0);
        c->SetCenter({0, 0, 0});
        go->transform()->SetPosition({0, 0, 1.25f});  // side at z = 0.95
    }
    {
        GameObject* go = OnLayer(GameObject::Create("x-capsule-end"), 1);
        go->transform()->SetPosition({0, 2.05f, 0});  // lower cap at y = 1.05
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(0.25f);
        c->SetHeight(2.0f);
    }
    // A box whose corner is just out of reach diagonally but whose bounds overlap the sphere's.
    OnLayer(Box("x-box-corner", {1.3f, 1.3f, 0}, {1, 1, 1}), 9);
    OnLayer(Box("a-box-face", {0, -1.45f, 0}, {4, 1, 4}), 9);
    GameObject* trig = OnLayer(Box("a-trigger", {0, 0, -1.2f}, {1, 1, 1}), 0);
    trig->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* off = OnLayer(Sphere("x-disabled", {0.5f, 0, 0}, 0.5f, false), 0);
    off->GetComponent<SphereCollider>()->SetEnabled(false);
    // A body's child collider and its own collider are reported one by one.
    GameObject* body = OnLayer(Sphere("a-body", {0, 0.5f, 0.8f}, 0.2f), 9);
    GameObject* part = OnLayer(GameObject::Create("a-body-child", body->transform()), 9);
    part->transform()->SetLocalPosition({0, 0, -0.5f});
    part->AddComponent<SphereCollider>()->SetRadius(0.1f);

    // Transform positions' distances from the centre: body-child 0.58, body 0.94, trigger 1.2,
    // capsule 1.25, sphere 1.4, box-face 1.45.
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, r)),
              (V{"a-body-child", "a-body", "a-trigger", "a-capsule", "a-sphere", "a-box-face"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, r, 3)), (V{"a-trigger", "a-capsule", "a-sphere"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, r, 1 << 9)), (V{"a-body-child", "a-body", "a-box-face"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, r, 3, QueryTriggerInteraction::Ignore)),
              (V{"a-capsule", "a-sphere"}));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, r, 1)), (V{"a-sphere"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, r, 1, QueryTriggerInteraction::Collide)),
              (V{"a-trigger", "a-sphere"}));
}

// Overlap results come nearest first by the distance from the query's centre to each collider's
// transform position (not its surface, not its centre offset); equal distances keep creation
// order, whichever query asks.
TEST_F(QueryTest, OverlapsListNearestFirstAndTiesInCreationOrder) {
    // A big sphere whose surface is nearest the centre but whose position is farthest.
    Sphere("big-far", {2.5f, 0, 0}, 2.0f, false);
    Sphere("tie-west", {-1.5f, 0, 0}, 0.2f, false);
    Sphere("near", {0, 0.5f, 0}, 0.2f, false);
    Sphere("tie-east", {1.5f, 0, 0}, 0.2f, false);
    {
        // The collider sits off its object; its position is the object's.
        GameObject* go = GameObject::Create("offset-centre");
        go->transform()->SetPosition({0, 0, -2.0f});
        auto* s = go->AddComponent<SphereCollider>();
        s->SetRadius(0.2f);
        s->SetCenter({0, 0, 1.9f});
    }
    Sphere("tie-south", {0, 0, 1.5f}, 0.2f, false);
    using V = std::vector<std::string>;
    const V want{"near", "tie-west", "tie-east", "tie-south", "offset-centre", "big-far"};
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.8f)), want);
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {1.8f, 1.8f, 1.8f})), want);
    // Seen from elsewhere the order follows the new centre.
    EXPECT_EQ(Names(Physics::OverlapSphere({1.5f, 0, 0}, 0.3f)), (V{"tie-east", "big-far"}));
}

TEST_F(QueryTest, QueriesSeeWritesAndEnableChangesAtOnce) {
    GameObject* a = Sphere("A", {10, 0, 0}, 0.5f);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
    a->transform()->SetPosition({0.5f, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1).size(), 1u) << "a transform write, no step yet";
    a->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
    a->GetComponent<SphereCollider>()->SetEnabled(true);
    a->SetActive(false);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
    a->SetActive(true);
    Steps(3);  // falling
    EXPECT_EQ(Physics::OverlapSphere(a->transform()->position(), 0.01f).size(), 1u) << "bodies seen where they ended the step";
}

// Between steps, queries follow whatever game code wrote: an ancestor without a body, a child
// object carrying a collider of a body, a static collider's parent; writes to a transform that is
// destroyed before the next query are harmless.
TEST_F(QueryTest, QueriesFollowWritesAboveAndBelowBodiesBetweenSteps) {
    Steps(1);
    GameObject* holder = GameObject::Create("Holder");
    GameObject* body = Sphere("Body", {0, 10, 0}, 0.5f);
    body->transform()->SetParent(holder->transform());
    body->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* arm = GameObject::Create("Arm");
    arm->transform()->SetParent(body->transform(), false);
    arm->AddComponent<SphereCollider>()->SetRadius(0.25f);
    arm->transform()->SetLocalPosition({2, 0, 0});
    GameObject* propBase = GameObject::Create("PropBase");
    GameObject* prop = Box("Prop", {0, 0, 20}, {1, 1, 1});
    prop->transform()->SetParent(propBase->transform());
    Steps(1);
    ASSERT_EQ(Names(Physics::OverlapSphere({2, 10, 0}, 0.1f)), std::vector<std::string>{"Arm"});

    for (int round = 0; round < 3; ++round) {
        const float x = 5.0f * static_cast<float>(round + 1);
        holder->transform()->SetPosition({x, 0, 0});
        EXPECT_EQ(Names(Physics::OverlapSphere({x, 10, 0}, 0.1f)), std::vector<std::string>{"Body"}) << round;
        arm->transform()->SetLocalPosition({0, 0, 2});
        EXPECT_EQ(Names(Physics::OverlapSphere({x, 10, 2}, 0.1f)), std::vector<std::string>{"Arm"}) << round;
        arm->transform()->SetLocalPosition({2, 0, 0});
        propBase->transform()->SetPosition({x, 0, 0});
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast({x, 5, 20}, Vector3::down(), hit, 10.0f)) << round;
        EXPECT_EQ(hit.collider ? hit.collider->name() : "", "Prop");
        GameObject* gone = GameObject::Create("Gone");
        gone->transform()->SetPosition({1, 2, 3});
        Object::Destroy(gone);
        Steps(1);
    }
    // Its holder put under one object and then another, the body follows the last one too.
    GameObject* first = GameObject::Create("FirstRoot");
    GameObject* other = GameObject::Create("OtherRoot");
    holder->transform()->SetParent(first->transform());
    Steps(1);
    holder->transform()->SetParent(other->transform());
    Steps(1);
    other->transform()->SetPosition({0, 0, -30});
    const Vector3 now = body->transform()->position();
    EXPECT_EQ(Names(Physics::OverlapSphere(now, 0.1f)), std::vector<std::string>{"Body"});
    EXPECT_NEAR(now.z, -30.0f, 1e-3f);
}

// A query on some layers may leave written bodies on other layers for later; they are where
// their transforms say for the next query that can meet them, and for the step.
TEST_F(QueryTest, WritesToBodiesOnOtherLayersWaitOnlyUntilAQueryCanMeetThem) {
    OnLayer(Floor(), 0);
    GameObject* a = OnLayer(Sphere("A", {0, 5, 0}, 0.5f), 9);
    a->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(1);
    a->transform()->SetPosition({3, 0.5f, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 4, 0}, Vector3::down(), hit, 10.0f, 1 << 0));
    EXPECT_EQ(hit.collider->name(), "Floor");
    EXPECT_EQ(Names(Physics::OverlapSphere({3, 0.5f, 0}, 0.1f, 1 << 9)), std::vector<std::string>{"A"});
    a->transform()->SetPosition({-3, 0.5f, 0});
    EXPECT_TRUE(Physics::Raycast({-3, 4, 0}, Vector3::down(), hit, 10.0f, 1 << 0));
    Steps(1);
    EXPECT_NEAR(a->GetComponent<Rigidbody>()->position().x, -3.0f, 1e-3f) << "the step looks at everything";
    ASSERT_TRUE(Physics::Raycast({-3, 4, 0}, Vector3::down(), hit, 10.0f));
    EXPECT_EQ(hit.collider->name(), "A");
}

// Structure changes come and go between writes: what a written transform leads to follows a
// shape change that keeps the hierarchy, a layer change (queries on the new layer bring the body
// up to date) and a collider added on a child object.
TEST_F(QueryTest, WritesAreFollowedAcrossStructureChanges) {
    OnLayer(Floor(), 0);
    GameObject* holder = GameObject::Create("Holder");
    GameObject* body = OnLayer(Sphere("Body", {0, 10, 0}, 0.5f), 9);
    body->transform()->SetParent(holder->transform());
    body->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(1);
    body->GetComponent<SphereCollider>()->SetRadius(0.6f);
    Steps(1);
    holder->transform()->SetPosition({4, 0, 0});
    EXPECT_EQ(Names(Physics::OverlapSphere({4, 10, 0}, 0.1f, 1 << 9)), std::vector<std::string>{"Body"});

    body->layer = 10;
    Steps(1);
    Physics::OverlapSphere({-15, 10, -15}, 0.1f);
    holder->transform()->SetPosition({8, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({8, 4, 0}, Vector3::down(), hit, 10.0f, 1 << 0));
    EXPECT_EQ(Names(Physics::OverlapSphere({8, 10, 0}, 0.1f, 1 << 10)), std::vector<std::string>{"Body"});

    GameObject* hand = OnLayer(GameObject::Create("Hand"), 10);
    hand->transform()->SetParent(body->transform(), false);
    hand->AddComponent<SphereCollider>()->SetRadius(0.2f);
    hand->transform()->SetLocalPosition({2, 0, 0});
    Steps(1);
    hand->transform()->SetLocalPosition({0, 0, 2});
    EXPECT_EQ(Names(Physics::OverlapSphere({8, 10, 2}, 0.1f, 1 << 10)), std::vector<std::string>{"Hand"});
    EXPECT_TRUE(Physics::OverlapSphere({10, 10, 0}, 0.1f, 1 << 10).empty());
}

// The oriented box meets what lies inside its turned volume, not what its bounds cover.
TEST_F(QueryTest, OverlapBoxIsOriented) {
    Sphere("inside", {1.2f, 0, 1.2f}, 0.1f, false);        // along the turned long axis
    Sphere("corner-of-bounds", {1.2f, 0, -1.2f}, 0.1f, false);  // in the bounds, outside the box
    {
        GameObject* go = GameObject::Create("capsule-across");
        go->transform()->SetPosition({-1.5f, 0, 1.5f});
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(0.1f);
        c->SetHeight(3.0f);
        c->SetDirection(2);  // its end reaches into the box's far end
        go->transform()->SetPosition({-0.9f, 0, -1.9f});
    }
    Box("box-edge", {0, 0.9f, 0}, {0.5f, 0.5f, 0.5f}, Quaternion::Euler(45, 0, 0));
    Box("box-far", {0, 2.0f, 0}, {0.5f, 0.5f, 0.5f});
    const Quaternion turn = Quaternion::Euler(0, 45, 0);
    const auto hits = Names(Physics::OverlapBox({0, 0, 0}, {0.4f, 0.6f, 2.0f}, turn));
    EXPECT_EQ(hits, (std::vector<std::string>{"box-edge", "inside", "capsule-across"}));
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {0.4f, 0.6f, 2.0f}, turn, 1 << 9).empty());
}

TEST_F(QueryTest, RayDownARampReportsItsSlopeNormal) {
    Floor();
    const Quaternion tilt = Quaternion::Euler(0, 30, -20);
    GameObject* ramp = Box("Ramp", {0, 0.5f, 0}, {6, 0.2f, 6}, tilt);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.3f, 5, 0.2f}, Vector3::down(), hit, 10));
    const Vector3 normal = tilt * Vector3::up();
    EXPECT_NEAR(Vector3::Dot(hit.normal, normal), 1.0f, 1e-4f);
    EXPECT_EQ(hit.collider, ramp->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 5 - hit.point.y, 1e-4f);
    // The hit point lies on the ramp's top face.
    EXPECT_NEAR(Vector3::Dot(hit.point - (Vector3{0, 0.5f, 0} + normal * 0.1f), normal), 0.0f, 1e-3f);

    EXPECT_FALSE(Physics::Raycast({0.3f, 5, 0.2f}, Vector3::down(), hit, 4.0f)) << "too short";
    ramp->layer = 1;
    ASSERT_TRUE(Physics::Raycast({0.3f, 5, 0.2f}, Vector3::down(), hit, 10, 1));
    EXPECT_EQ(hit.collider->name(), "Floor") << "the ramp's layer is masked out";
}

TEST_F(QueryTest, RaysSkipTheColliderTheyStartInAndObeyTheTriggerSwitch) {
    Floor();
    GameObject* ball = Sphere("Ball", {0, 1, 0}, 0.5f);
    GameObject* zone = Box("Zone", {5, 1, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ball->transform()->position(), Vector3::down(), hit, 5));
    EXPECT_EQ(hit.collider->name(), "Floor");
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
    EXPECT_EQ(Physics::Raycast({0, 1, 0}, Vector3::zero(), hit), false) << "no direction, no hit";

    // A child collider of a compound body is hit as itself, with its body.
    GameObject* arm = Sphere("Arm", {0, 1, 3}, 0.3f);
    GameObject* hand = GameObject::Create("Hand", arm->transform());
    hand->transform()->SetLocalPosition({1, 0, 0});
    hand->AddComponent<SphereCollider>()->SetRadius(0.2f);
    ASSERT_TRUE(Physics::Raycast({1, 5, 3}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), hand);
    EXPECT_EQ(hit.rigidbody, arm->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 1.2f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::right(), hit));
    EXPECT_EQ(hit.collider->name(), "Zone");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::right(), hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
}

// Queries find their candidates through a tree of boxes kept a little larger than the colliders:
// after moves far past that margin (game code teleports, falls in steps, colliders switched off
// and on) every query still lists exactly what a walk over all the spheres finds, nearest first.
TEST_F(QueryTest, QueriesMatchAWalkOverEveryColliderAfterFarMoves) {
    struct Ball {
        GameObject* go;
        float radius;
    };
    std::vector<Ball> balls;
    std::uint32_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 40; ++i) {
        const std::string name = "ball-" + std::to_string(i);
        const float r = next(0.2f, 0.8f);
        GameObject* go = Sphere(name.c_str(), {next(-20, 20), next(0, 10), next(-20, 20)}, r, i % 2 == 0);
        if (go->GetComponent<Rigidbody>()) go->GetComponent<Rigidbody>()->SetUseGravity(i % 4 == 0);
        balls.push_back({go, r});
    }
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        for (size_t i = 0; i < balls.size(); ++i) {
            if (next(0, 1) < 0.3f) balls[i].go->transform()->SetPosition({next(-20, 20), next(0, 10), next(-20, 20)});
            if (round % 4 == 3 && next(0, 1) < 0.1f) {
                auto* c = balls[i].go->GetComponent<SphereCollider>();
                c->SetEnabled(!c->enabled());
            }
        }
        if (round % 3 == 1) Steps(5);  // some fall
        for (int q = 0; q < 20; ++q) {
            const Vector3 centre{next(-20, 20), next(-5, 10), next(-20, 20)};
            const float radius = next(0.5f, 8.0f);
            struct Near {
                float d2;
                std::string name;
            };
            std::vector<Near> want;
            bool close = false;  // a surface within rounding of the query's: skip the case
            for (const Ball& b : balls) {
                if (!b.go->GetComponent<SphereCollider>()->enabled()) continue;
                const Vector3 p = b.go->transform()->position();
                const float gap = Vector3::Distance(p, centre) - b.radius - radius;
                if (std::fabs(gap) < 1e-3f) close = true;
                if (gap < 0) want.push_back({(p - centre).sqrMagnitude(), b.go->name});
            }
            if (close) continue;
            std::stable_sort(want.begin(), want.end(), [](const Near& a, const Near& b) { return a.d2 < b.d2; });
            std::vector<std::string> names;
            for (const Near& n : want) names.push_back(n.name);
            EXPECT_EQ(Names(Physics::OverlapSphere(centre, radius)), names) << q;
            // A ray from the query's centre straight down finds the nearest sphere under it.
            float best = 1e9f;
            std::string bestName;
            for (const Ball& b : balls) {
                if (!b.go->GetComponent<SphereCollider>()->enabled()) continue;
                const Vector3 p = b.go->transform()->position();
                const float dx = p.x - centre.x, dz = p.z - centre.z;
                const float h2 = b.radius * b.radius - dx * dx - dz * dz;
                if (h2 <= 1e-4f) continue;
                const float t = centre.y - p.y - std::sqrt(h2);
                if (t > 1e-3f && t < best) {
                    best = t;
                    bestName = b.go->name;
                }
            }
            RaycastHit hit;
            const bool got = Physics::Raycast(centre, Vector3::down(), hit, 100.0f);
            EXPECT_EQ(got ? hit.collider->name() : std::string(), bestName) << q;
        }
    }
}

}  // namespace
}  // namespace engine::test
