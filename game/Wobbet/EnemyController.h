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
/// (corners snapped onto Fork junctions), runs at any fighter within chaseRadius that a path
/// reaches and swings at any fighter in front of it within attackRadius. It drives itself only
/// while there is ground under it (one that has walked off an edge falls instead of clinging to
/// the cliff), and one that makes no headway for stuckTime seconds picks a new roaming point.
/// The match's boss is one with `isBoss`: blows on it are halved and it starts one kill up.
class EnemyController : public RagdollController {
public:
    /// Identity marker object; hidden on death.
    engine::Ref<engine::GameObject> identity;
    /// Kill pips (UI images), lit one per kill (all of them for the boss).
    std::vector<engine::Ref<engine::Image>> scores;
    /// This fighter is the match's boss (set on the boss template).
    bool isBoss = false;
    /// 0: the AI drives it; 1..3: a person of a couch match took it over (see Couch) and steers
    /// and swings it with their pad, as the user does theirs.
    int person = 0;

    static constexpr float chaseRadius = 4.0f;
    static constexpr float attackRadius = 1.25f;
    /// Seconds (game time) of walking with less than stuckDistance of headway before it gives up
    /// the destination and roams elsewhere.
    static constexpr float stuckTime = 3.0f;
    static constexpr float stuckDistance = 0.3f;

    /// Whether `path` (as NavMesh::CalculatePath gives it) brings a walker to the fighter whose
    /// root is at `targetRoot`: a complete path does; a partial one does when it ends within
    /// `reach` (horizontal units) of the target and on the ground the target stands or lies on
    /// (within half a unit up or down). A target with no ground under it is out of reach.
    static bool PathReaches(const engine::NavMeshPath& path, engine::Vector3 targetRoot, float reach);
    /// Height of the walkable ground (layers 0 and 1, not "Finish") straight under `p` within
    /// `depth` units, or false when there is none (over a hole or the sea).
    static bool GroundBelow(engine::Vector3 p, float depth, float& groundY);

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
    /// Whether a navigation path from here brings it to `target` (always, without a mesh).
    bool CanReach(engine::Vector3 target) const;
    /// Whether `go` was found out of reach less than half a second ago (and forgets older finds).
    bool OutOfReachNow(engine::GameObject* go);
    /// Ground under the feet: the root's height above the floor at this size, and some.
    bool HasGroundUnder() const;
    /// Counts time without headway while it walks; past stuckTime it roams elsewhere.
    void CheckHeadway();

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
    engine::Vector3 headwayFrom;
    float noHeadwayFor = 0.0f;
    /// Fighters found out of reach, each not planned for again until the game time given.
    struct OutOfReach {
        engine::Ref<engine::GameObject> who;
        float until;
    };
    std::vector<OutOfReach> outOfReach;
};

}  // namespace Wobbet
