#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class NavMeshWorld;

/// Moves its object along paths on the navigation mesh, in the navigation phase of the frame
/// (after animation, before LateUpdate), on scaled time.
///
/// The agent keeps its own position on the mesh (`nextPosition`). It walks the corner list at up
/// to `speed`, speeding up and slowing down at `acceleration`, brakes to stop `stoppingDistance`
/// short of the end, and turns its object's heading about y towards its motion at up to
/// `angularSpeed`. With `updatePosition` the object follows the agent (at `baseOffset` above the
/// mesh) and a write to the object's transform by game code moves the agent there; without it
/// the agent still walks its path and the object stays where game code puts it. Agents do not
/// avoid each other.
class NavMeshAgent : public Behaviour {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    /// Top speed in units per second (default 3.5).
    float speed = 3.5f;
    /// Turn rate of the object's heading in degrees per second (default 120).
    float angularSpeed = 120.0f;
    /// Rate of speed change in units per second² (default 8).
    float acceleration = 8.0f;
    /// The agent stops this far before the end of its path (default 0).
    float stoppingDistance = 0.0f;
    /// Slow down before the end so as to stop on it (default on).
    bool autoBraking = true;
    /// Height of the object's origin above the mesh surface (default 0).
    float baseOffset = 0.0f;
    /// Areas the agent walks (default all).
    int areaMask = -1;
    /// The object's position follows the agent. Switching it back on moves the object to the
    /// agent at the next navigation phase.
    bool updatePosition = true;
    /// The object's heading follows the agent's motion.
    bool updateRotation = true;
    /// Holds the agent on its path (it slows down at `acceleration`); the path is kept.
    bool isStopped = false;

    /// Plans a path to `target` from the agent's position. False when the agent is not on a
    /// mesh or no path exists (a partial path counts as found). Setting the same destination
    /// again keeps the current path.
    bool SetDestination(Vector3 target);
    /// SetDestination for callers that need no answer: the same destination and the same path
    /// (planned from where the agent is at this call), but the search runs only once something
    /// reads the path, the agent walks it or the mesh changes. An agent that only keeps a
    /// destination (speed 0) never pays for one.
    void SetDestinationDeferred(Vector3 target);
    Vector3 destination() const { return destination_; }
    /// Clears the path; the agent stops.
    void ResetPath();
    /// Moves the agent (and with updatePosition its object) to the mesh point nearest `position`
    /// and clears its path. False when no mesh is near.
    bool Warp(Vector3 position);

    bool isOnNavMesh() const;
    bool hasPath() const {
        Settle();
        return hasPath_;
    }
    NavMeshPathStatus pathStatus() const {
        Settle();
        return path_.status;
    }
    const NavMeshPath& path() const {
        Settle();
        return path_;
    }
    /// Distance left along the path (0 without a path).
    float remainingDistance() const;
    /// The corner the agent is heading for (its position without a path).
    Vector3 steeringTarget() const;
    /// Velocity of the agent's last move in units per second.
    Vector3 velocity() const { return velocity_; }
    /// The agent's position on the mesh.
    Vector3 nextPosition() const { return position_; }
    /// Moves the agent's own position along the mesh towards `p` (used with updatePosition off to
    /// bring the agent to where the object went).
    void SetNextPosition(Vector3 p);

protected:
    void OnAttached() override;
    void OnActiveChanged(bool on) override;
    void OnDetached() override;

private:
    friend class NavMeshWorld;
    void Simulate(float dt);
    bool Place(Vector3 objectPosition);
    bool Replan();
    /// What SetDestination does before planning: false when the agent is off the mesh, true
    /// with `keep` when the destination stays (the current path kept).
    bool Accept(Vector3 target, bool& keep);
    /// Plans to destination_ from polygon `ref` at `from`, as Replan does.
    bool PlanFrom(std::uint64_t ref, Vector3 from, int mask, bool onMesh) const;
    /// Runs a deferred plan now (nothing when none waits).
    void Settle() const;
    void Advance(float dt);
    void WriteTransform(float dt);

    NavMeshWorld* world_ = nullptr;
    std::uint64_t ref_ = 0;            // polygon under the agent, 0 when off the mesh
    std::uint64_t generation_ = 0;     // mesh build the ref belongs to
    Vector3 position_;
    Vector3 velocity_;
    float currentSpeed_ = 0;
    Vector3 destination_;
    // The path state is filled in on demand from a deferred plan (see Settle).
    mutable NavMeshPath path_;
    mutable size_t nextCorner_ = 0;
    mutable bool hasPath_ = false;
    /// A plan asked for by SetDestinationDeferred and not yet run: from where, on which areas.
    struct DeferredPlan {
        bool waiting = false;
        std::uint64_t ref = 0;
        Vector3 from;
        int mask = -1;
    };
    mutable DeferredPlan deferred_;
    bool wasUpdatingPosition_ = true;
    bool warnedOffMesh_ = false;
    std::uint64_t writtenStamp_ = 0;
};

}  // namespace engine
