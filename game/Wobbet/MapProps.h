#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class NavMeshAgent;
class SphereCollider;
}  // namespace engine

namespace Wobbet {

class Waypoint;

/// A moving prop: wakes `delayActive` seconds of scaled game time after its start (so after the
/// matchmaking intro), then roams between random points of the scene's Waypoint zones on its
/// navigation agent and flings every fighter within its reach (fighters ahead or level with it
/// forwards, fighters behind it backwards). It stops pushing and re-targeting once the user's
/// fighter is dead.
///
/// Content contract: its object carries a SphereCollider (the reach; a trigger off layers 0 and 1
/// so it neither collides nor counts as ground) and a NavMeshAgent.
class MapProps : public engine::Behaviour {
public:
    /// Reach scale of the sphere form: radius × |local scale| × 0.8.
    static constexpr float reachScale = 0.8f;
    /// A new destination is picked within this horizontal distance of the current one.
    static constexpr float retargetDistance = 2.0f;

    /// Picks a new destination: a random point of a random zone.
    void MoveRandom();
    /// Every fighter body collider (layer 9) within the reach.
    virtual std::vector<engine::Collider*> GetOverlap();
    /// Pushes every fighter within the reach.
    void TryAttack();

    bool awake() const { return isStart; }
    engine::Vector3 currentDestination() const { return destination; }
    /// Wake-up delay, seconds of scaled game time (default 2).
    float wakeDelay() const { return delayActive; }

protected:
    friend struct HazardTestAccess;

    void Start() override;
    void Update() override;

    std::vector<engine::Ref<Waypoint>> zones;
    engine::Vector3 destination;
    engine::Ref<engine::SphereCollider> sphereCollider;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    bool isStart = false;
    float delayActive = 2.0f;
};

}  // namespace Wobbet
