#include "engine/nav/NavMeshWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

namespace {

constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr int kQueryNodes = 4096;

dtQueryFilter MakeFilter(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    f.setExcludeFlags(0);
    return f;
}

}  // namespace

struct NavMeshWorld::Impl {
    ~Impl() { Reset(); }
    void Reset() {
        if (query) dtFreeNavMeshQuery(query);
        if (mesh) dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        data.clear();
    }
    std::vector<std::uint8_t> data;  // the tile, owned here (Detour patches links into it)
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    Vector3 extents{1, 3, 1};
};

NavMeshWorld::NavMeshWorld() : impl_(std::make_unique<Impl>()) {}

NavMeshWorld::~NavMeshWorld() {
    for (NavMeshAgent* a : agents_) a->world_ = nullptr;
}

NavMeshWorld& NavMeshWorld::Get() { return *Engine::current().GetOrAddSystem<NavMeshWorld>(); }

bool NavMeshWorld::built() const { return impl_->query != nullptr; }

void NavMeshWorld::Clear() {
    impl_->Reset();
    ++generation_;
}

bool NavMeshWorld::BuildFromScene(const NavMeshBuildSettings& settings) {
    NavMeshBuildInput input;
    for (NavMeshSource* s : FindObjectsOfType<NavMeshSource>()) s->AppendTo(input);
    return Build(input, settings);
}

bool NavMeshWorld::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings) {
    Clear();
    lastBuild_ = NavMeshBuilder::Build(input, settings);
    if (!lastBuild_.ok) {
        Debug::LogWarning("navigation mesh not built: " + lastBuild_.error);
        return false;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    impl_->data = lastBuild_.data;
    if (!mesh || !query ||
        dtStatusFailed(mesh->init(impl_->data.data(), static_cast<int>(impl_->data.size()), 0)) ||
        dtStatusFailed(query->init(mesh, kQueryNodes))) {
        if (query) dtFreeNavMeshQuery(query);
        if (mesh) dtFreeNavMesh(mesh);
        impl_->data.clear();
        lastBuild_.ok = false;
        lastBuild_.error = "navigation data rejected";
        Debug::LogWarning("navigation mesh not built: " + lastBuild_.error);
        return false;
    }
    lastBuild_.data.clear();  // the copy above is the one in use
    impl_->mesh = mesh;
    impl_->query = query;
    impl_->extents = settings.queryExtents;
    return true;
}

bool NavMeshWorld::FindNearest(Vector3 p, int areaMask, PolyRef& ref, Vector3& nearest) const {
    ref = 0;
    if (!impl_->query) return false;
    const dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef r = 0;
    float out[3];
    const float ext[3] = {impl_->extents.x, impl_->extents.y, impl_->extents.z};
    if (dtStatusFailed(impl_->query->findNearestPoly(&p.x, ext, &filter, &r, out)) || !r) return false;
    ref = r;
    nearest = {out[0], out[1], out[2]};
    return true;
}

bool NavMeshWorld::Corners(PolyRef startRef, Vector3 start, Vector3 target, int areaMask, NavMeshPath& path) const {
    path.ClearCorners();
    dtNavMeshQuery* q = impl_->query;
    if (!q || !startRef) return false;
    const dtQueryFilter filter = MakeFilter(areaMask);
    bool partial = false;

    dtPolyRef endRef = 0;
    float end[3];
    const float ext[3] = {impl_->extents.x, impl_->extents.y, impl_->extents.z};
    q->findNearestPoly(&target.x, ext, &filter, &endRef, end);
    if (!endRef) {
        // The target lies off the mesh (in a hole, say): head for the mesh nearest to it.
        const float wide[3] = {ext[0] * 8, ext[1], ext[2] * 8};
        q->findNearestPoly(&target.x, wide, &filter, &endRef, end);
        if (!endRef) return false;
        partial = true;
    }

    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    const dtStatus st = q->findPath(static_cast<dtPolyRef>(startRef), endRef, &start.x, end, &filter, polys, &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    if ((st & DT_PARTIAL_RESULT) || polys[n - 1] != endRef) {
        partial = true;
        float clamped[3];
        if (dtStatusSucceed(q->closestPointOnPoly(polys[n - 1], end, clamped, nullptr)))
            std::copy(clamped, clamped + 3, end);
    }

    float straight[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int count = 0;
    if (dtStatusFailed(q->findStraightPath(&start.x, end, polys, n, straight, flags, refs, &count, kMaxCorners)) ||
        count == 0)
        return false;
    path.corners.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshWorld::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) const {
    path.ClearCorners();
    PolyRef ref = 0;
    Vector3 start;
    if (!FindNearest(source, areaMask, ref, start)) return false;
    return Corners(ref, start, target, areaMask, path);
}

bool NavMeshWorld::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = NavMeshHit{};
    dtNavMeshQuery* q = impl_->query;
    if (!q || !(maxDistance > 0)) return false;
    const dtQueryFilter filter = MakeFilter(areaMask);
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float out[3];
    if (dtStatusFailed(q->findNearestPoly(&position.x, ext, &filter, &ref, out)) || !ref) return false;
    const Vector3 p(out[0], out[1], out[2]);
    const float d = Vector3::Distance(p, position);
    if (d > maxDistance) return false;
    unsigned char area = 0;
    impl_->mesh->getPolyArea(ref, &area);
    hit.position = p;
    hit.distance = d;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

Vector3 NavMeshWorld::MoveAlongSurface(PolyRef& ref, Vector3 from, Vector3 to, int areaMask) const {
    dtNavMeshQuery* q = impl_->query;
    if (!q || !ref) return from;
    const dtQueryFilter filter = MakeFilter(areaMask);
    float out[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusFailed(q->moveAlongSurface(static_cast<dtPolyRef>(ref), &from.x, &to.x, &filter, out, visited, &nvisited, 16)) ||
        nvisited == 0)
        return from;
    ref = visited[nvisited - 1];
    float h = 0;
    if (dtStatusSucceed(q->getPolyHeight(visited[nvisited - 1], out, &h))) out[1] = h;
    return {out[0], out[1], out[2]};
}

void NavMeshWorld::Add(NavMeshAgent* a) { agents_.push_back(a); }

void NavMeshWorld::Remove(NavMeshAgent* a) { agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end()); }

void NavMeshWorld::OnSceneUnloading(Scene&) { Clear(); }

void NavMeshWorld::OnSceneLoaded(Scene&) {
    if (!buildOnSceneLoad) return;
    if (FindObjectsOfType<NavMeshSource>().empty()) return;
    BuildFromScene(buildSettings);
}

void NavMeshWorld::OnAfterAnimate(float dt) {
    std::vector<Ref<NavMeshAgent>> snapshot(agents_.begin(), agents_.end());
    for (auto& a : snapshot)
        if (a && a->isActiveAndEnabled()) a->Simulate(dt);
}

}  // namespace engine
