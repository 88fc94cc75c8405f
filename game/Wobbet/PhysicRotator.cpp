/*
 * Turns the transform in fixed steps about a unit axis chosen once at start; a later change of
 * axis has no effect, while angularVel is read anew at each step.
 */
#include "game/Wobbet/PhysicRotator.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace Wobbet {

void PhysicRotator::Start() {
    body = GetComponent<engine::Rigidbody>();
    switch (axis) {
        case X:
            dir = {1, 0, 0};
            break;
        case Y:
            dir = {0, 1, 0};
            break;
        case Z:
            dir = {0, 0, 1};
            break;
        default:
            dir = {0, 0, 0};
            break;
    }
}

void PhysicRotator::FixedUpdate() {
    // At 2 degrees a step, a full turn takes 180 steps.
    transform()->Rotate(dir * angularVel);
    if (body) body->SetAngularVelocity(engine::Vector3::zero());
}

}  // namespace Wobbet
