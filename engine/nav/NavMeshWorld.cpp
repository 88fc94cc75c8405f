/*
 * Owns the Detour mesh of the scene, answers path and position queries on it, and steps the agents
 * in each frame. A build first clears the old mesh, then hands the tile bytes to Detour, which
 * reads them in place while the mesh lives. Queries go through a shared filter and two memos,
 * which are emptied with the mesh because their answers hold its polygon refs. Agents are
 * registered by plain pointer, and their deferred plans are settled before the mesh they were
 * asked on goes away.
 */
#include "engine/nav/NavMeshWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavQueryMemo.h"

namespace engine {

namespace {

// A longer polygon path is cut off here, and Corners then reports it as partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr int kQueryNodes = 4096;

dtQueryFilter MakeFilter(int areaMask) {
    dtQueryFilter f;
    // Polygon flags have 16 bits, one per area, so a mask of -1 becomes 0xffff and admits each of
    // the 16 areas.
    f.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    f.setExcludeFlags(0);
    return f;
}

/// One nearest-polygon answer: the status, the polygon and the point on it.
struct NearestAnswer {
    dtStatus status = 0;
    dtPolyRef ref = 0;
    float point[3] = {0, 0, 0};
};

/// One path answer: whether it was found, and the path.
struct PathAnswer {
    bool ok = false;
    NavMeshPath path;
};

}  // namespace

struct NavMeshWorld::Impl {
    ~Impl() { Reset(); }
    // The query goes before the mesh it points into, and the bytes go after the mesh that reads
    // them. The filter may stay, as it depends on the mask alone.
    void Reset() {
        if (query) dtFreeNavMeshQuery(query);
        if (mesh) dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        data.clear();
        nearestMemo.Clear();
        pathMemo.Clear();
    }
    /// The filter of `areaMask` (made once per mask in a row: every query of a match uses one).
    const dtQueryFilter& Filter(int areaMask) {
        // A mask of 0 is a valid request and also the initial value, so filterMade tells the two
        // apart.
        if (!filterMade || filterMask != areaMask) {
            filter = MakeFilter(areaMask);
            filterMask = areaMask;
            filterMade = true;
        }
        return filter;
    }
    /// dtNavMeshQuery::findNearestPoly, answered from the memo when asked the same just before.
    const NearestAnswer& Nearest(const float* p, const float* ext, int areaMask) {
        using Memo = decltype(nearestMemo);
        // The search box is part of the key, because the same point is looked up with boxes of
        // different sizes. Failed lookups are stored as well, so callers test the status or the
        // ref. They also copy what they need before the next lookup, since the answer stays in the
        // memo.
        const Memo::Key key = {Memo::Bits(p[0]),   Memo::Bits(p[1]),   Memo::Bits(p[2]),    Memo::Bits(ext[0]),
                               Memo::Bits(ext[1]), Memo::Bits(ext[2]), Memo::Bits(areaMask)};
        if (const NearestAnswer* a = nearestMemo.Find(key)) return *a;
        NearestAnswer a;
        a.status = query->findNearestPoly(p, ext, &Filter(areaMask), &a.ref, a.point);
        return nearestMemo.Put(key, a);
    }
    std::vector<std::uint8_t> data;  // the tile, owned here (Detour patches links into it)
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    Vector3 extents{1, 3, 1};
    dtQueryFilter filter;
    int filterMask = 0;
    bool filterMade = false;
    NavQueryMemo<7, NearestAnswer, 6> nearestMemo;
    NavQueryMemo<7, PathAnswer, 2> pathMemo;
};

NavMeshWorld::NavMeshWorld() : impl_(std::make_unique<Impl>()) {}

NavMeshWorld::~NavMeshWorld() {
    // Waiting plans need the mesh, which is still there at this point; only then do the agents
    // lose their pointer to this object.
    SettleAgents();
    for (NavMeshAgent* a : agents_) a->world_ = nullptr;
}

void NavMeshWorld::SettleAgents() const {
    for (NavMeshAgent* a : agents_) a->Settle();
}

NavMeshWorld& NavMeshWorld::Get() {
    return *Engine::current().GetOrAddSystem<NavMeshWorld>();
}

bool NavMeshWorld::built() const {
    return impl_->query != nullptr;
}

void NavMeshWorld::Clear() {
    // Deferred plans are made on the mesh they were asked on.
    if (impl_->query) SettleAgents();
    impl_->Reset();
    // Agents store the generation beside their polygon ref, so a ref from an earlier mesh can be
    // told from a current one.
    ++generation_;
}

bool NavMeshWorld::BuildFromScene(const NavMeshBuildSettings& settings) {
    NavMeshBuildInput input;
    for (NavMeshSource* s : FindObjectsOfType<NavMeshSource>()) s->AppendTo(input);
    return Build(input, settings);
}

bool NavMeshWorld::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings) {
    // Clearing comes first, so a failed build leaves no mesh at all, not the previous one.
    Clear();
    lastBuild_ = NavMeshBuilder::Build(input, settings);
    if (!lastBuild_.ok) {
        Debug::LogWarning("navigation mesh not built: " + lastBuild_.error);
        return false;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    impl_->data = lastBuild_.data;
    // With flags 0 Detour does not take over the bytes: impl_->data must stay unchanged in place
    // for as long as the mesh exists.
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
    const float ext[3] = {impl_->extents.x, impl_->extents.y, impl_->extents.z};
    const NearestAnswer& a = impl_->Nearest(&p.x, ext, areaMask);
    // Detour reports success with a zero ref when the box holds no polygon, so both are tested. On
    // failure `nearest` keeps its old value.
    if (dtStatusFailed(a.status) || !a.ref) return false;
    ref = a.ref;
    nearest = {a.point[0], a.point[1], a.point[2]};
    return true;
}

bool NavMeshWorld::Corners(PolyRef startRef, Vector3 start, Vector3 target, int areaMask, NavMeshPath& path) const {
    path.ClearCorners();
    dtNavMeshQuery* q = impl_->query;
    if (!q || !startRef) return false;
    const dtQueryFilter& filter = impl_->Filter(areaMask);
    bool partial = false;

    const float ext[3] = {impl_->extents.x, impl_->extents.y, impl_->extents.z};
    const NearestAnswer* near = &impl_->Nearest(&target.x, ext, areaMask);
    if (!near->ref) {
        // The target lies off the mesh (in a hole, say): head for the mesh nearest to it.
        const float wide[3] = {ext[0] * 8, ext[1], ext[2] * 8};
        // With the default extents the box grows from 1, 3, 1 to 8, 3, 8. The height stays, so the
        // wider search reaches no further up or down into other storeys.
        near = &impl_->Nearest(&target.x, wide, areaMask);
        if (!near->ref) return false;
        partial = true;
    }
    const dtPolyRef endRef = near->ref;
    float end[3] = {near->point[0], near->point[1], near->point[2]};

    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    const dtStatus st = q->findPath(static_cast<dtPolyRef>(startRef), endRef, &start.x, end, &filter, polys, &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    // The flag means that the search could not reach the end; the second test also catches a path
    // cut off by the buffer. The end then moves to the closest point of the last polygon reached,
    // so the corners stop where the path does.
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
    // Pulls the chain of polygons tight into the corner points where the path has to turn.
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
    if (!impl_->query) return false;
    using Memo = decltype(impl_->pathMemo);
    // The key leaves out the search extents: they change only in Build, which has emptied the memo
    // by then.
    const Memo::Key key = {Memo::Bits(source.x), Memo::Bits(source.y), Memo::Bits(source.z), Memo::Bits(target.x),
                           Memo::Bits(target.y), Memo::Bits(target.z), Memo::Bits(areaMask)};
    if (const PathAnswer* a = impl_->pathMemo.Find(key)) {
        path = a->path;
        return a->ok;
    }
    PolyRef ref = 0;
    Vector3 start;
    const bool ok = FindNearest(source, areaMask, ref, start) && Corners(ref, start, target, areaMask, path);
    // Failures are remembered too, so asking again for an impossible path costs no second search.
    impl_->pathMemo.Put(key, PathAnswer{ok, path});
    return ok;
}

bool NavMeshWorld::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = NavMeshHit{};
    dtNavMeshQuery* q = impl_->query;
    if (!q || !(maxDistance > 0)) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    const NearestAnswer& a = impl_->Nearest(&position.x, ext, areaMask);
    if (dtStatusFailed(a.status) || !a.ref) return false;
    const dtPolyRef ref = a.ref;
    const Vector3 p(a.point[0], a.point[1], a.point[2]);
    const float d = Vector3::Distance(p, position);
    // The search box is a cube, whose corners lie beyond the radius: with a maxDistance of 2 they
    // are about 3.46 away.
    if (d > maxDistance) return false;
    unsigned char area = 0;
    impl_->mesh->getPolyArea(ref, &area);
    hit.position = p;
    hit.distance = d;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

// Slides from `from` towards `to` within the mesh, stopping at its borders, and updates `ref` to
// the polygon reached. On failure it returns `from` and leaves `ref` alone.
Vector3 NavMeshWorld::MoveAlongSurface(PolyRef& ref, Vector3 from, Vector3 to, int areaMask) const {
    dtNavMeshQuery* q = impl_->query;
    if (!q || !ref) return from;
    const dtQueryFilter& filter = impl_->Filter(areaMask);
    float out[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusFailed(
            q->moveAlongSurface(static_cast<dtPolyRef>(ref), &from.x, &to.x, &filter, out, visited, &nvisited, 16)) ||
        nvisited == 0)
        return from;
    ref = visited[nvisited - 1];
    float h = 0;
    // The move does not follow the surface height, so y is read from the detail mesh; if that
    // fails, the y of the move stays.
    if (dtStatusSucceed(q->getPolyHeight(visited[nvisited - 1], out, &h))) out[1] = h;
    return {out[0], out[1], out[2]};
}

void NavMeshWorld::Add(NavMeshAgent* a) { agents_.push_back(a); }

void NavMeshWorld::Remove(NavMeshAgent* a) { agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end()); }

void NavMeshWorld::OnSceneUnloading(Scene&) { Clear(); }

void NavMeshWorld::OnSceneLoaded(Scene&) {
    if (!buildOnSceneLoad) return;
    // Without sources a build would only clear the mesh and log a warning.
    if (FindObjectsOfType<NavMeshSource>().empty()) return;
    BuildFromScene(buildSettings);
}

void NavMeshWorld::OnAfterAnimate(float dt) {
    // Looping over a copy keeps the iteration valid if agents are added or removed meanwhile; each
    // entry is tested just before its turn.
    std::vector<Ref<NavMeshAgent>> snapshot(agents_.begin(), agents_.end());
    for (auto& a : snapshot)
        if (a && a->isActiveAndEnabled()) a->Simulate(dt);
}

}  // namespace engine
