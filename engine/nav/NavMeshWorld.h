#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class NavMeshAgent;

/// The navigation system of the running engine: holds the built mesh (Detour) and moves the
/// agents in the navigation phase (OnAfterAnimate). Created on first use. Game code normally
/// goes through the NavMesh facade.
class NavMeshWorld : public EngineSystem {
public:
    NavMeshWorld();
    ~NavMeshWorld() override;

    static NavMeshWorld& Get();

    /// Settings of builds made when a scene loads (and of NavMesh::Build without settings).
    NavMeshBuildSettings buildSettings;
    /// Build from the scene's NavMeshSource components whenever a scene finishes loading.
    bool buildOnSceneLoad = true;

    /// Builds from the active NavMeshSource components; false (and a warning) when nothing
    /// walkable comes of it, in which case the mesh is empty.
    bool BuildFromScene(const NavMeshBuildSettings& settings);
    /// Builds from explicit geometry.
    bool Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings);
    void Clear();
    bool built() const;
    /// Counts builds and clears, so agents know to find the mesh again.
    std::uint64_t generation() const { return generation_; }
    const NavMeshBuildResult& lastBuild() const { return lastBuild_; }

    bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) const;
    bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask) const;

    void OnSceneUnloading(Scene& scene) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnAfterAnimate(float dt) override;

    // For agents. Polygon references are opaque numbers; 0 is none.
    using PolyRef = std::uint64_t;
    /// The nearest point on the mesh within the query extents.
    bool FindNearest(Vector3 p, int areaMask, PolyRef& ref, Vector3& nearest) const;
    /// Path corners from a point on polygon `startRef` to `target`.
    bool Corners(PolyRef startRef, Vector3 start, Vector3 target, int areaMask, NavMeshPath& path) const;
    /// Slides from `from` on `ref` towards `to` along the mesh surface; returns the new position
    /// and updates `ref`.
    Vector3 MoveAlongSurface(PolyRef& ref, Vector3 from, Vector3 to, int areaMask) const;
    void Add(NavMeshAgent* a);
    void Remove(NavMeshAgent* a);

private:
    /// Runs the agents' deferred plans.
    void SettleAgents() const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    NavMeshBuildResult lastBuild_;
    std::vector<NavMeshAgent*> agents_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
