/*
 * Static front door to the running engine's physics world: each call looks up the current
 * WorldImpl and forwards to it. No state is held here, so settings and query results live in or
 * come from that one object.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsState.h"

namespace engine {

namespace {
physics_detail::WorldImpl& W() { return PhysicsWorld::Get().impl(); }
}  // namespace

Vector3 Physics::gravity() { return W().gravity(); }
void Physics::SetGravity(Vector3 g) { W().SetGravity(g); }
bool Physics::queriesHitTriggers() { return W().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { W().queriesHitTriggers = on; }

// A negative radius is clamped to 0, so it tests the centre point alone.
std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    return W().OverlapSphere(center, radius, layerMask, q);
}

// Null entries in `among` are skipped, and a collider named twice is returned once.
std::vector<Collider*> Physics::OverlapSphereAmong(const std::vector<Collider*>& among, Vector3 center, float radius,
                                                   int layerMask, QueryTriggerInteraction q) {
    return W().OverlapSphereAmong(among, center, radius, layerMask, q);
}

// Signs of the half extents are dropped and the orientation is normalized before testing.
std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                           QueryTriggerInteraction q) {
    return W().OverlapBox(center, halfExtents, orientation, layerMask, q);
}

// `hit` is written only on a true return; a miss leaves its old contents. Reach is capped at
// 100000 units, so the infinite default stops there.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return W().Raycast(origin, direction, &hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // The null hit skips filling in the result, not the search for the nearest collider.
    return W().Raycast(origin, direction, nullptr, maxDistance, layerMask, q);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { W().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return W().GetIgnoreLayerCollision(a, b); }
void Physics::SyncTransforms() { W().Sync(); }

}  // namespace engine
