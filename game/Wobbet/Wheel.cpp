/*
 * Gives a moving prop a box-shaped overlap test that finds fighters only, in place of the base
 * class's reach.
 */
#include "game/Wobbet/Wheel.h"

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/Wobbet/DebugDrawQueue.h"
#include "game/Wobbet/RagdollController.h"

namespace Wobbet {

void Wheel::Start() {
    boxCollider = GetComponentInChildren<engine::BoxCollider>();
    // The override hides the base start, so it has to be called explicitly.
    MapProps::Start();
}

std::vector<engine::Collider*> Wheel::GetOverlap() {
    if (!boxCollider) return {};
    engine::Transform* box = boxCollider->transform();
    const engine::Vector3 size = engine::Vector3::Scale(boxCollider->size(), box->localScale());
    const engine::Vector3 centre = transform()->position();
    DebugDrawQueue::Cube(centre, size, engine::Color::red());
    // The query takes half extents: a side of 2 reaches 1.4 each way from this object's position,
    // 2.8 in all.
    return engine::Physics::OverlapBox(centre, size * reachScale, box->localRotation(), RagdollController::FighterMask);
}

}  // namespace Wobbet
