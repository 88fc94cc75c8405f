#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"
#include "game/Wobbet/RagdollController.h"

namespace engine {
class Image;
class NavMeshAgent;
}  // namespace engine

namespace Wobbet {

/// The AI fighter: roams between random points of the Waypoint zones along navigation-mesh paths
/// (corners snapped onto Fork junctions), runs at any fighter within chaseRadius and swings at any
/// fighter in front of it within attackRadius. The match's boss is one with `isBoss`: blows on it
/// are halved and it starts one kill up.
class EnemyController : public RagdollController {
public:
    /// Identity marker object; hidden on death.
    engine::Ref<engine::GameObject> identity;
    /// Kill pips (UI images), lit one per kill (all of them for the boss).
    std::vector<engine::Ref<engine::Image>> scores;
    /// This fighter is the match's boss (set on the boss template).
    bool isBoss = false;

    static constexpr float chaseRadius = 4.0f;
    static constexpr float attackRadius = 1.25f;

    void OnKilledAnEnemy(int score) override;
    float forceMultipler() const override { return isBoss ? 0.5f : 1.0f; }

    // ---- read-outs (tests, debug view) ----
    engine::Vector3 currentDestination() const { return destination; }
    const engine::NavMeshPath& currentPath() const { return path; }
    bool chasing() const { return isChasing; }
    /// Index of the corner being walked to.
    int cornerIndex() const { return i; }
    /// Turn blend towards the current corner, 0..1.
    float turnBlend() const { return c; }
    engine::NavMeshAgent* agent() const;

protected:
    void Start() override;
    void Update() override;
    void TryAttack() override { RagdollController::TryAttack(); }
    void Rotate() override;
    void OnBeingAttacked() override {}
    void Death() override;
    void ResumeMove() override;
    void FixedUpdate() override { RagdollController::FixedUpdate(); }
    void OnDrawGizmos() override;

private:
    friend struct FighterTestAccess;

    void MoveRandom();
    void CalculatePath();
    void MoveToPosition(engine::Vector3 pos);
    void UpdatePath();
    void ChaseTarget();
    void SelfAttack();
    void DrawPath();
    void LookRotation(engine::Vector3 direction);
    void ResetPath();
    /// The agent's object position: the reference point of corner distances and directions.
    engine::Vector3 AgentPosition() const;

    engine::Vector3 destination;
    engine::NavMeshPath path;
    engine::Ref<engine::NavMeshAgent> nag;
    bool isChasing = false;
    int i = 0;
    float c = 0.0f;
    engine::Vector3 lastPos;
    float distance = 0.0f;
    float speed = 2.0f;
    float chaseSpeed = 1.0f;
};

}  // namespace Wobbet
