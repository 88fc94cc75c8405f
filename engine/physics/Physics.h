#pragma once
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

/// Queries and settings of the running engine's 3D physics world.
///
/// Layer masks are bit masks over the objects' layers (bit n = layer n). Queries see every
/// enabled collider as of now (transforms written since the last step included) and skip disabled
/// ones. Overlap queries list their results nearest first: by the distance from the query's centre
/// to each collider's transform position, equal distances in the colliders' creation order.
class Physics {
public:
    /// Every layer.
    static constexpr int AllLayers = ~0;

    /// Gravity in units/s² (default (0, −9.81, 0)).
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    /// Whether queries report triggers when they say UseGlobal (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    /// Every collider whose volume meets the sphere.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    /// OverlapSphere's answer, in the same order, with every collider not in `among` left out:
    /// for a question about a few known colliders, at the cost of looking at those only.
    /// Transforms are brought up to date exactly as OverlapSphere does.
    static std::vector<Collider*> OverlapSphereAmong(const std::vector<Collider*>& among, Vector3 center, float radius,
                                                     int layerMask = AllLayers,
                                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    /// Every collider whose volume meets the box of the given half extents, turned by `orientation`.
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity(),
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    /// The nearest collider along the ray within maxDistance. A ray that starts inside a collider
    /// does not hit that collider. `direction` need not be unit length (zero gives no hit).
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = AllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = AllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    /// Layer-collision matrix: colliders on layers a and b ignore each other (contacts and trigger
    /// hooks; queries are unaffected). Layers 0..31.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Brings bodies and colliders up to date with transforms written since the last step.
    /// Queries do this on their own.
    static void SyncTransforms();
};

}  // namespace engine
