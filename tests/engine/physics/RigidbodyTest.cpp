#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, FallsAndRestsOnTheFloor) {
    Floor();
    GameObject* ball = Sphere("Ball", {0, 2, 0}, 0.5f);
    Steps(150);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().magnitude(), 0.0f, 0.05f);
}

}  // namespace
}  // namespace engine::test
