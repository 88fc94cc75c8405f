/*
 * Turns world-space triangles and blocked volumes into the bytes of one Detour tile. The input's
 * methods gather triangles with one area each, and a box that is not walkable also adds a blocking
 * prism. Build checks the input, converts sizes to voxels and runs a chain of Recast stages, from
 * height field to polygons and height detail. Stages read what earlier ones made, so their order
 * matters. A failing stage ends the build with a reason and no data; on success the result owns a
 * copy of the tile.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

// Area ids inside the build: 0 is Recast's "not walkable", area index a is a + 1.
unsigned char BuildAreaId(int area) { return area < 0 ? RC_NULL_AREA : static_cast<unsigned char>(area + 1); }

// Keeps Recast's latest error message so that Build can add it to its own reason; other log
// messages are dropped and timing is off.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(len, 0)));
    }
};

// Deleter with the free function in its type, so an early return from Build releases what earlier
// stages allocated.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Convex hull of points in the xz plane (monotone chain), counter-clockwise.
std::vector<Vector3> HullXZ(std::vector<Vector3> p) {
    std::sort(p.begin(), p.end(), [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto cross = [](Vector3 o, Vector3 a, Vector3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    std::vector<Vector3> h(2 * p.size());
    size_t k = 0;
    // Lower chain. A turn of zero also pops, so repeated and collinear points drop out: the eight
    // corners of an upright box leave four.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // Upper chain, walked back from the last point but one; t keeps the pops out of the lower
    // chain. For (0,0), (0,1), (1,0), (1,1) the lower pass leaves (0,0), (1,0), (1,1), and this
    // one adds (0,1) and then (0,0) again.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The walk ends on the point it began with, so the last entry goes.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

NavMeshBuildResult Fail(std::string why) {
    NavMeshBuildResult r;
    r.error = std::move(why);
    return r;
}

}  // namespace

void NavMeshBuildInput::AddTriangle(Vector3 a, Vector3 b, Vector3 c, int area) {
    triangleCorners.insert(triangleCorners.end(), {a, b, c});
    triangleAreas.push_back(area);
}

void NavMeshBuildInput::AddBox(const Vector3 (&c)[8], bool walkable, int area) {
    // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z of the box's own axes.
    static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    Vector3 centre;
    for (const Vector3& v : c) centre += v * 0.125f;
    for (const auto& f : faces) {
        Vector3 q[4] = {c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
        // Wind each side so its normal points out of the box, whatever the transform did.
        const Vector3 n = Vector3::Cross(q[1] - q[0], q[2] - q[0]);
        const Vector3 mid = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
        // A mirroring transform turns the normal inward and makes the dot product negative.
        // Swapping the second and fourth corners reverses the winding of the same side; without it
        // the top of a mirrored floor would face down and fail the slope test.
        if (Vector3::Dot(n, mid - centre) < 0) std::swap(q[1], q[3]);
        AddTriangle(q[0], q[1], q[2], walkable ? area : -1);
        AddTriangle(q[0], q[2], q[3], walkable ? area : -1);
    }
    // The volume is an upright prism: the box's outline from above over its full height range. A
    // tilted box therefore blocks more than its own shape.
    if (!walkable) {
        Volume v;
        v.minY = v.maxY = c[0].y;
        std::vector<Vector3> pts(std::begin(c), std::end(c));
        for (const Vector3& p : pts) {
            v.minY = std::min(v.minY, p.y);
            v.maxY = std::max(v.maxY, p.y);
        }
        v.outline = HullXZ(pts);
        if (v.outline.size() >= 3) blockedVolumes.push_back(std::move(v));
    }
}

void NavMeshBuildInput::AddBox(Vector3 centre, Vector3 size, bool walkable, int area) {
    Vector3 c[8];
    // The bits of i pick the sides in the order the face table expects: i = 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        c[i] = centre + Vector3((i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                                (i & 4 ? 0.5f : -0.5f) * size.z);
    AddBox(c, walkable, area);
}

NavMeshBuildResult NavMeshBuilder::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& s) {
    if (input.empty()) return Fail("no walkable geometry");
    if (input.triangleAreas.size() * 3 != input.triangleCorners.size()) return Fail("one area per triangle expected");
    // The negated comparisons make NaN fail too.
    if (!(s.agentRadius > 0) || !(s.agentHeight > 0) || !(s.agentClimb >= 0) || !(s.agentSlope >= 0 && s.agentSlope < 90))
        return Fail("agent radius and height must be > 0, climb >= 0, slope in [0, 90)");
    // An area becomes one bit of a 16-bit polygon flag, hence the limit. Negative values pass and
    // mean not walkable.
    for (int a : input.triangleAreas)
        if (a > 15) return Fail("area index above 15");

    rcConfig cfg{};
    cfg.cs = s.cellSize > 0 ? s.cellSize : s.agentRadius / 3.0f;
    cfg.ch = s.cellHeight > 0 ? s.cellHeight : cfg.cs * 0.5f;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so rounding does not give the agent less
    // clearance or a higher step than asked. With the defaults a cell is 0.1667 across and 0.0833
    // up, which makes 24 voxels of height, a climb of 4 (from 4.8) and a radius of 3 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // Recast needs at least 3 voxels of height; a cellHeight of 1 with an agent 2 high would give
    // 2.
    if (cfg.walkableHeight < 3) cfg.walkableHeight = 3;

    // Bounds of the walkable geometry only (water and walls far below or around it add cells
    // and nothing walkable), with room for the erosion border and the agent's height.
    bool any = false;
    Vector3 lo, hi;
    for (size_t t = 0; t < input.triangleAreas.size(); ++t) {
        if (input.triangleAreas[t] < 0) continue;
        for (size_t k = 0; k < 3; ++k) {
            const Vector3 v = input.triangleCorners[t * 3 + k];
            lo = any ? Vector3::Min(lo, v) : v;
            hi = any ? Vector3::Max(hi, v) : v;
            any = true;
        }
    }
    if (!any) return Fail("no walkable geometry");
    const float pad = cfg.cs * 2.0f;
    const float bmin[3] = {lo.x - pad, lo.y - s.agentClimb - cfg.ch, lo.z - pad};
    const float bmax[3] = {hi.x + pad, hi.y + s.agentHeight, hi.z + pad};
    rcCalcGridSize(bmin, bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied in 64 bits so that the product cannot overflow int. The limit is on the cell
    // count, not on a side: 8192 by 2048 passes.
    if (static_cast<long long>(cfg.width) * cfg.height > 4096LL * 4096LL)
        return Fail("level too large for one navigation tile at this cell size");
    // Span heights have 13 bits.
    if ((bmax[1] - bmin[1]) / cfg.ch >= static_cast<float>(RC_SPAN_MAX_HEIGHT))
        return Fail("level too tall for the cell height");

    BuildContext ctx;
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, bmin, bmax, cfg.cs, cfg.ch))
        return Fail("out of memory for the height field");

    const int nt = static_cast<int>(input.triangleAreas.size());
    std::vector<float> verts(input.triangleCorners.size() * 3);
    for (size_t i = 0; i < input.triangleCorners.size(); ++i) {
        verts[i * 3 + 0] = input.triangleCorners[i].x;
        verts[i * 3 + 1] = input.triangleCorners[i].y;
        verts[i * 3 + 2] = input.triangleCorners[i].z;
    }
    std::vector<unsigned char> areas(static_cast<size_t>(nt));
    const float cosSlope = std::cos(s.agentSlope * 3.14159265f / 180.0f);
    for (int t = 0; t < nt; ++t) {
        const Vector3& a = input.triangleCorners[static_cast<size_t>(t) * 3];
        const Vector3& b = input.triangleCorners[static_cast<size_t>(t) * 3 + 1];
        const Vector3& c = input.triangleCorners[static_cast<size_t>(t) * 3 + 2];
        const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        const int area = input.triangleAreas[static_cast<size_t>(t)];
        // The normal's y is the cosine of the slope: against 0.707 for 45 degrees, a 30 degree
        // ramp (0.866) is floor and a 50 degree one (0.643) is not. Rejected triangles are still
        // rasterised, since they cover floor and limit head room.
        areas[static_cast<size_t>(t)] = (area >= 0 && n.y > cosSlope) ? BuildAreaId(area) : RC_NULL_AREA;
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), areas.data(), nt, *solid, cfg.walkableClimb))
        return Fail("rasterising failed: " + ctx.lastError);

    // This filter can make a low obstacle walkable when the floor under it is within a climb, so
    // it runs before the two that take floor away; after them it could bring back spans they had
    // removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail("compacting the height field failed: " + ctx.lastError);
    solid.reset();

    // Blocked volumes go before the erosion, so the agent radius is kept from their edges too.
    for (const auto& v : input.blockedVolumes) {
        std::vector<float> poly;
        for (const Vector3& p : v.outline) poly.insert(poly.end(), {p.x, v.minY, p.z});
        // The range reaches one voxel below and two above the volume because floor heights are
        // rounded to voxels. With a voxel of 0.1, a box from 0 to 1 blocks -0.1 to 1.2, its own
        // top included.
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(v.outline.size()), v.minY - cfg.ch,
                             v.maxY + 2.0f * cfg.ch, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("erosion failed: " + ctx.lastError);
    // Regions are grown from the distance to the nearest edge, so this runs after the erosion has
    // moved the edges and before the region step.
    if (!rcBuildDistanceField(&ctx, *chf)) return Fail("distance field failed: " + ctx.lastError);
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail("regions failed: " + ctx.lastError);

    ContourSet cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return Fail("contours failed: " + ctx.lastError);
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return Fail("polygon mesh failed: " + ctx.lastError);
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Fail("detail mesh failed: " + ctx.lastError);
    // Erosion can leave nothing: at the default radius a corridor 0.8 wide loses 0.5 from each
    // side.
    if (pmesh->npolys == 0) return Fail("no walkable area left for an agent of this size");

    // Polygon area = area index, flags = its bit (the area mask of queries).
    for (int i = 0; i < pmesh->npolys; ++i) {
        const unsigned char id = pmesh->areas[i];
        // Undoes BuildAreaId: id 3 becomes area 2 with flag 4.
        const int area = id == RC_NULL_AREA ? 0 : std::min<int>(id - 1, 15);
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    // The parameters point into pmesh and dmesh, so both must live until the data is created.
    // Agent sizes are in world units here, not in voxels as in cfg.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return Fail("navigation data failed (too many vertices?)");

    NavMeshBuildResult r;
    r.ok = true;
    r.data.assign(data, data + size);
    // Detour allocated this buffer, so its own free function releases it, once the bytes are
    // copied.
    dtFree(data);
    r.polygonCount = pmesh->npolys;
    r.gridWidth = cfg.width;
    r.gridHeight = cfg.height;
    return r;
}

}  // namespace engine
