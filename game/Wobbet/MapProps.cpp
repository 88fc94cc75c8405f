/*
 * Drives a roaming obstacle from its Update: it steers the navigation agent, pushes fighters in
 * reach, then picks a new destination if the current one is near. The delayed callback set in
 * Start opens the gate and chooses the first destination, so before it nothing moves or pushes.
 * Pushes go through RagdollController::AddForceExternal, which knocks the fighter down.
 */
#include "game/Wobbet/MapProps.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/Tamsel/Core/Delegate.h"
#include "game/Wobbet/Couch.h"
#include "game/Wobbet/DebugDrawQueue.h"
#include "game/Wobbet/GameConfig.h"
#include "game/Wobbet/PlayerController.h"
#include "game/Wobbet/RagdollController.h"
#include "game/Wobbet/Waypoint.h"

namespace Wobbet {

void MapProps::Start() {
    zones.clear();
    for (Waypoint* w : engine::FindObjectsOfType<Waypoint>()) zones.emplace_back(w);
    sphereCollider = GetComponent<engine::SphereCollider>();
    navMeshAgent = GetComponent<engine::NavMeshAgent>();
    Tamsel::Delegate::ScheduleWithTimeScaled(this, delayActive, [this] {
        isStart = true;
        MoveRandom();
    });
}

void MapProps::MoveRandom() {
    if (zones.empty()) return;
    Waypoint* zone = zones[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(zones.size())))].get();
    if (zone != nullptr) destination = zone->GetRandomRadius();
}

void MapProps::Update() {
    if (!isStart) return;
    if (!Couch::AnyPersonAlive()) return;
    if (navMeshAgent) navMeshAgent->SetDestination(destination);
    TryAttack();
    // Height is dropped from both points, so a destination above or below the prop's pivot can
    // still count as reached.
    engine::Vector3 here = transform()->position(), there = destination;
    here.y = 0;
    there.y = 0;
    if (engine::Vector3::Distance(here, there) <= retargetDistance) MoveRandom();
}

std::vector<engine::Collider*> MapProps::GetOverlap() {
    if (!sphereCollider) return {};
    // The magnitude of a scale of (1, 1, 1) is about 1.73, so a radius of 1 reaches about 1.39
    // after reachScale.
    const float r = sphereCollider->radius() * transform()->localScale().magnitude() * reachScale;
    const engine::Vector3 centre = transform()->position();
    DebugDrawQueue::Sphere(centre, r, engine::Color::red());
    return engine::Physics::OverlapSphere(centre, r, RagdollController::FighterMask);
}

void MapProps::TryAttack() {
    const engine::Vector3 origin = transform()->position();
    const engine::Vector3 f = transform()->forward();
    const engine::Vector3 force = GameConfig::Get().obstacleForce;
    for (engine::Collider* c : GetOverlap()) {
        const engine::Vector3 v = c->transform()->position() - origin;
        const float d = engine::Vector3::Dot(f.normalized(), v.normalized());
        // A dot product of exactly 0, a fighter level with the prop, counts as ahead and is flung
        // forwards.
        const float sign = d < 0 ? -1.0f : 1.0f;
        const engine::Vector3 direction = f * force.z * sign + engine::Vector3::up() * force.y;
        RagdollController* fighter = c->GetComponentInParent<RagdollController>();
        if (fighter == nullptr) continue;
        // One fighter may appear through several colliders, and again on the next frame;
        // AddForceExternal ignores a fighter already down, so only the first call pushes.
        fighter->AddForceExternal(origin, direction);
    }
}

}  // namespace Wobbet
