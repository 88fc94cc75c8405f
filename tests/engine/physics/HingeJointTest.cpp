#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/scenario/RagdollBuilder.h"

namespace engine::test {
namespace {

class HingeJointTest : public PhysicsFixture {
protected:
    /// A fixed kinematic post at the origin and a rod of length 1 hanging from it along `along`,
    /// hinged at the post about `axis`.
    HingeJoint* Pendulum(Vector3 along, Vector3 axis, bool toWorld = false) {
        if (!toWorld) {
            post_ = GameObject::Create("Post");
            post_->AddComponent<SphereCollider>()->SetRadius(0.05f);
            post_->AddComponent<Rigidbody>()->SetIsKinematic(true);
        }
        rod_ = GameObject::Create("Rod");
        rod_->transform()->SetPosition(along * 0.5f);
        rod_->transform()->SetRotation(Quaternion::FromToRotation(Vector3::up(), along));
        auto* cap = rod_->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.1f);
        cap->SetHeight(1.0f);
        auto* hj = rod_->AddComponent<HingeJoint>();
        if (!toWorld) hj->SetConnectedBody(post_->GetComponent<Rigidbody>());
        hj->SetAnchor({0, -0.5f, 0});
        hj->SetAxis(Quaternion::Inverse(rod_->transform()->rotation()) * axis);
        return hj;
    }
    GameObject* post_ = nullptr;
    GameObject* rod_ = nullptr;
};

TEST_F(HingeJointTest, AddsTheBodyItNeedsAndMeasuresAnglesByTheRightHandRule) {
    Physics::SetGravity(Vector3::zero());
    HingeJoint* hj = Pendulum(Vector3::right(), Vector3::forward());
    ASSERT_NE(rod_->GetComponent<Rigidbody>(), nullptr);
    Steps(1);
    EXPECT_NEAR(hj->angle(), 0.0f, 1e-3f) << "zero in the pose the joint was made in";
    // Swing the rod about +z at 1 rad/s (counter-clockwise seen from +z is positive).
    auto* rb = rod_->GetComponent<Rigidbody>();
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity({0, 0, 1});
    rb->SetVelocity(Vector3::Cross({0, 0, 1}, {0.5f, 0, 0}));
    Steps(25);
    EXPECT_NEAR(hj->angle(), 0.5f * Mathf::Rad2Deg, 0.5f);
    EXPECT_NEAR(hj->velocity(), Mathf::Rad2Deg, 2.0f);
    // The joint point stays put.
    EXPECT_NEAR((rod_->transform()->TransformPoint(hj->anchor()) - Vector3::zero()).magnitude(), 0.0f, 1e-3f);
}

TEST_F(HingeJointTest, ASpringBringsTheJointToItsTarget) {
    Physics::SetGravity(Vector3::zero());
    struct Case {
        float target;
        bool toWorld;
    };
    for (const Case& c : {Case{-45, false}, Case{30, true}, Case{80, false}}) {
        HingeJoint* hj = Pendulum(Vector3::down(), Vector3::right(), c.toWorld);
        hj->SetSpring({30, 3, c.target});
        hj->SetUseSpring(true);
        Steps(150);
        EXPECT_NEAR(hj->angle(), c.target, 1.5f) << "target " << c.target;
        // A new target takes over at once, even from rest.
        hj->SetSpring({30, 3, 0});
        Steps(150);
        EXPECT_NEAR(hj->angle(), 0.0f, 1.5f) << "back from " << c.target;
        Object::Destroy(rod_);
        if (post_) Object::Destroy(post_);
        post_ = nullptr;
        Steps(1);
    }
}

TEST_F(HingeJointTest, LimitsHoldTheJoint) {
    // A horizontal rod falls about +z: its angle goes negative.
    HingeJoint* hj = Pendulum(Vector3::right(), Vector3::forward());
    hj->SetLimits({-20, 20, 0});
    hj->SetUseLimits(true);
    float lowest = 0;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        lowest = std::min(lowest, hj->angle());
    }
    EXPECT_GT(lowest, -22.0f);
    EXPECT_NEAR(hj->angle(), -20.0f, 1.0f);

    // A spring pulling past the upper limit stops there.
    Physics::SetGravity(Vector3::zero());
    hj->SetSpring({200, 10, 90});
    hj->SetUseSpring(true);
    float highest = -90;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        highest = std::max(highest, hj->angle());
    }
    EXPECT_LT(highest, 21.0f);
    EXPECT_NEAR(hj->angle(), 20.0f, 0.5f);
    Physics::SetGravity({0, -9.81f, 0});

    // Limits off (as a dead fighter's joints): gravity takes it far below.
    hj->SetUseSpring(false);
    hj->SetUseLimits(false);
    Steps(40);
    EXPECT_LT(hj->angle(), -60.0f);
}

// Fighters grow with every kill: the joints follow the scaled bones and keep the anchors they
// were authored with.
TEST_F(HingeJointTest, AScaleChangeKeepsTheAuthoredAnchors) {
    Physics::SetGravity(Vector3::zero());
    scenario::RagdollSettings settings;
    settings.scale = 2.6f;
    settings.roll = -90;
    settings.position = {0, 3, 0};
    const scenario::Ragdoll r = scenario::BuildRagdoll(settings);
    Steps(5);
    std::vector<Vector3> anchors, connected;
    for (HingeJoint* hj : r.joints) {
        anchors.push_back(hj->anchor());
        connected.push_back(hj->connectedAnchor());
    }
    const Vector3 headBefore = r.head->transform()->position() - r.root->transform()->position();

    r.root->transform()->SetLocalScale(Vector3::one() * (2.6f + 0.26f));
    for (size_t i = 0; i < r.joints.size(); ++i) {
        r.joints[i]->SetAnchor(anchors[i]);
        r.joints[i]->SetConnectedAnchor(connected[i]);
    }
    Steps(50);
    for (size_t i = 0; i < r.joints.size(); ++i) {
        HingeJoint* hj = r.joints[i];
        SCOPED_TRACE(hj->name());
        EXPECT_EQ(hj->anchor(), anchors[i]);
        EXPECT_EQ(hj->connectedAnchor(), connected[i]);
        const Vector3 a = hj->transform()->TransformPoint(hj->anchor());
        const Vector3 b = hj->connectedBody()->transform()->TransformPoint(hj->connectedAnchor());
        EXPECT_LT((a - b).magnitude(), 0.01f) << "the two sides of the joint meet";
    }
    const Vector3 headAfter = r.head->transform()->position() - r.root->transform()->position();
    EXPECT_NEAR(headAfter.magnitude() / headBefore.magnitude(), 2.86f / 2.6f, 0.01f);
}

TEST_F(HingeJointTest, ABodyComingOrGoingElsewhereLeavesAJointsRestAngleAlone) {
    // A spring holds the rod at 40 degrees; another body leaving the world (a corpse taken away)
    // or joining it must not make the rod's present pose its new zero.
    Physics::SetGravity(Vector3::zero());
    HingeJoint* hj = Pendulum(Vector3::down(), Vector3::right());
    hj->SetSpring({30, 3, 40});
    hj->SetUseSpring(true);
    Steps(150);
    ASSERT_NEAR(hj->angle(), 40.0f, 1.5f);
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({5, 0, 0});
    other->AddComponent<SphereCollider>()->SetRadius(0.2f);
    other->AddComponent<Rigidbody>();
    Steps(2);
    EXPECT_NEAR(hj->angle(), 40.0f, 1.5f) << "after another body came";
    other->SetActive(false);
    Steps(2);
    EXPECT_NEAR(hj->angle(), 40.0f, 1.5f) << "after another body went";
    other->SetActive(true);
    Steps(2);
    EXPECT_NEAR(hj->angle(), 40.0f, 1.5f) << "after it came back";
}

TEST_F(HingeJointTest, LosingTheConnectedBodyIsSafe) {
    HingeJoint* hj = Pendulum(Vector3::down(), Vector3::right());
    Steps(5);
    Object::Destroy(post_);
    Steps(5);
    EXPECT_EQ(hj->connectedBody(), nullptr);
    const float y = rod_->transform()->position().y;
    Steps(10);
    EXPECT_NEAR(rod_->transform()->position().y, y, 1e-3f) << "held by the world where the post was";
    Object::Destroy(rod_);
    Steps(2);
}

}  // namespace
}  // namespace engine::test
