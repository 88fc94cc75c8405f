/*
 * Forwards static navigation calls to the single NavMeshWorld, holding no state of its own, so
 * callers need not deal with the world object.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshWorld.h"

namespace engine {

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    return NavMeshWorld::Get().CalculatePath(source, target, areaMask, path);
}

bool NavMesh::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask) {
    return NavMeshWorld::Get().SamplePosition(position, hit, maxDistance, areaMask);
}

// Takes the settings stored on the world, while the overload below uses the caller's.
bool NavMesh::Build() {
    NavMeshWorld& w = NavMeshWorld::Get();
    return w.BuildFromScene(w.buildSettings);
}

bool NavMesh::Build(const NavMeshBuildSettings& settings) { return NavMeshWorld::Get().BuildFromScene(settings); }

void NavMesh::Clear() { NavMeshWorld::Get().Clear(); }

bool NavMesh::isBuilt() { return NavMeshWorld::Get().built(); }

}  // namespace engine
