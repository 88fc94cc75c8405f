#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using AmongQueryTest = PhysicsFixture;

Collider* Col(GameObject* go) {
    return go->GetComponent<Collider>();
}

/// The full overlap's answer with everything not in `among` taken out, in its order.
std::vector<Collider*> Filtered(const std::vector<Collider*>& among, Vector3 centre, float r, int mask,
                                QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    for (Collider* c : Physics::OverlapSphere(centre, r, mask, q))
        if (std::find(among.begin(), among.end(), c) != among.end()) out.push_back(c);
    return out;
}

// Asked about some colliders, the query gives exactly what the full overlap gives for them, in
// the same order: whatever overlaps, touches, is a trigger, is switched off, sits on another
// layer, lies equally far from the centre, or only has its bounds in reach.
TEST_F(AmongQueryTest, GivesTheFullOverlapNarrowedToTheNamedColliders) {
    GameObject* near = OnLayer(Sphere("near", {0.9f, 0, 0}, 0.3f, false), 0);
    GameObject* touching = OnLayer(Sphere("touching", {0, 1.5f, 0}, 0.5f, false), 0);  // gap 0 to r = 1
    GameObject* justOut = OnLayer(Sphere("just-out", {0, -1.6f, 0}, 0.5f, false), 0);
    GameObject* trigger = OnLayer(Box("trigger", {0, 0, -1.2f}, {1, 1, 1}), 2);
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* solidBox = OnLayer(Box("solid-box", {-1.2f, 0, 0}, {1, 1, 1}), 2);
    GameObject* boxCorner = OnLayer(Box("box-corner", {1.3f, 1.3f, 0}, {1, 1, 1}), 0);  // bounds only
    GameObject* off = OnLayer(Sphere("off", {0.5f, 0, 0.3f}, 0.5f, false), 0);
    off->GetComponent<SphereCollider>()->SetEnabled(false);
    GameObject* asleep = OnLayer(Sphere("inactive-object", {-0.5f, 0, 0.3f}, 0.5f, false), 0);
    asleep->SetActive(false);
    GameObject* otherLayer = OnLayer(Sphere("other-layer", {0, 0.4f, 0.4f}, 0.3f, false), 9);
    GameObject* tieA = OnLayer(Sphere("tie-a", {0, 0, 0.7f}, 0.2f, false), 0);
    GameObject* tieB = OnLayer(Sphere("tie-b", {0, -0.7f, 0}, 0.2f, false), 0);
    GameObject* body = OnLayer(Sphere("body", {0.4f, -0.4f, 0}, 0.2f), 9);
    body->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* part = OnLayer(GameObject::Create("body-child", body->transform()), 9);
    part->transform()->SetLocalPosition({0, 0, -0.5f});
    part->AddComponent<SphereCollider>()->SetRadius(0.1f);
    // Met by every query below but never named.
    OnLayer(Sphere("unnamed", {0.1f, 0.1f, 0.1f}, 0.5f, false), 0);
    OnLayer(Sphere("unnamed-trigger", {-0.1f, 0, 0}, 0.5f, false), 2)
        ->GetComponent<SphereCollider>()
        ->SetIsTrigger(true);

    const std::vector<Collider*> every{Col(near),      Col(touching), Col(justOut), Col(trigger),    Col(solidBox),
                                       Col(boxCorner), Col(off),      Col(asleep),  Col(otherLayer), Col(tieA),
                                       Col(tieB),      Col(body),     Col(part)};
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<Collider*> among;
        Vector3 centre;
        float r;
        int mask;
        QueryTriggerInteraction q;
        bool hitTriggers;
        std::optional<V> want;  // none: only compared with the full overlap
    };
    const auto Collide = QueryTriggerInteraction::Collide, Ignore = QueryTriggerInteraction::Ignore,
               Global = QueryTriggerInteraction::UseGlobal;
    const int All = Physics::AllLayers;
    const Vector3 o{0, 0, 0};
    const Case cases[] = {
        {"everything named", every, o, 1.0f, All, Global, true,
         V{"other-layer", "body", "tie-a", "tie-b", "body-child", "near", "trigger", "solid-box", "touching"}},
        {"one named", {Col(near)}, o, 1.0f, All, Global, true, V{"near"}},
        {"touching", {Col(touching), Col(justOut)}, o, 1.0f, All, Global, true, V{"touching"}},
        {"bounds but not the box", {Col(boxCorner)}, o, 1.0f, All, Global, true, V{}},
        {"ties in creation order", {Col(tieB), Col(tieA)}, o, 1.0f, All, Global, true, V{"tie-a", "tie-b"}},
        {"ties twice", {Col(tieB), Col(tieA), Col(tieB), nullptr}, o, 1.0f, All, Global, true, V{"tie-a", "tie-b"}},
        {"switched off", {Col(off), Col(asleep)}, o, 1.0f, All, Global, true, V{}},
        {"layer mask", every, o, 1.0f, 1 << 9, Global, true, V{"other-layer", "body", "body-child"}},
        {"on a layer not asked for", {Col(otherLayer)}, o, 1.0f, 1 << 0, Global, true, V{}},
        {"a trigger ignored", {Col(trigger)}, o, 1.0f, All, Ignore, true, V{}},
        {"triggers ignored", every, o, 1.0f, 1 << 2, Ignore, true, V{"solid-box"}},
        {"triggers off globally", every, o, 1.0f, 1 << 2, Global, false, V{"solid-box"}},
        {"triggers asked for", every, o, 1.0f, 1 << 2, Collide, false, V{"trigger", "solid-box"}},
        {"elsewhere", every, {0.9f, 0, 0}, 0.35f, All, Global, true, std::nullopt},
        {"zero radius", every, {0.9f, 0, 0}, 0.0f, All, Global, true, V{"near"}},
        {"nothing named", {}, o, 1.0f, All, Global, true, V{}},
    };
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.hitTriggers);
        const auto got = Physics::OverlapSphereAmong(c.among, c.centre, c.r, c.mask, c.q);
        EXPECT_EQ(got, Filtered(c.among, c.centre, c.r, c.mask, c.q))
            << c.what << ": " << ::testing::PrintToString(Names(got));
        if (c.want) {
            EXPECT_EQ(Names(got), *c.want) << c.what;
        }
    }
    Physics::SetQueriesHitTriggers(true);
}

// Transforms written since the last step are brought into the world just as the full overlap
// brings them: for the layers asked about, the same bodies moved, others left for later.
TEST_F(AmongQueryTest, BringsWrittenTransformsUpToDateAsTheFullOverlapDoes) {
    GameObject* marker = OnLayer(Sphere("marker", {10, 0, 0}, 0.5f, false), 2);
    GameObject* body = OnLayer(Sphere("body", {0, 5, 0}, 0.5f), 9);
    body->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(1);
    // The first query after the world is built looks at everything; the ones after it only at
    // their layers.
    body->transform()->SetPosition({0, 5, 0});
    Physics::OverlapSphere({0, 0, 0}, 0.1f, 1 << 2);
    Steps(1);
    const std::vector<Collider*> among{Col(marker)};
    enum class Query { Among, Full };
    struct Row {
        int mask;
        bool bodyMoves;  // whether the query brings the body on layer 9 to its written pose
    };
    const Row rows[] = {{1 << 2, false}, {(1 << 2) | (1 << 9), true}, {Physics::AllLayers, true}};
    float x = 1.0f;
    for (const Row& row : rows) {
        for (Query which : {Query::Among, Query::Full}) {
            x += 1.0f;
            marker->transform()->SetPosition({0, 0, x});
            body->transform()->SetPosition({x, 5, 0});
            const auto found = which == Query::Among ? Physics::OverlapSphereAmong(among, {0, 0, x}, 0.1f, row.mask)
                                                     : Physics::OverlapSphere({0, 0, x}, 0.1f, row.mask);
            const char* name = which == Query::Among ? "among" : "full";
            EXPECT_EQ(Names(found), std::vector<std::string>{"marker"}) << name << " mask " << row.mask;
            const float bodyX = body->GetComponent<Rigidbody>()->position().x;
            EXPECT_FLOAT_EQ(bodyX, row.bodyMoves ? x : 0.0f) << name << " mask " << row.mask;
            Steps(1);  // the step looks at everything
            ASSERT_FLOAT_EQ(body->GetComponent<Rigidbody>()->position().x, x);
            body->transform()->SetPosition({0, 5, 0});
            Steps(1);
        }
    }
}

}  // namespace
}  // namespace engine::test
