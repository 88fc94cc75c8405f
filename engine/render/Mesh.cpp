/*
 * Builds triangle meshes and maintains their normals, winding and extents. Round shapes come from
 * a profile swept about y, flat fans or both, while the box, plane and quad write their vertices
 * directly. Each generator ends in one shared step that makes the winding agree with the normals,
 * so the normals must be filled in before it. A mesh takes a unique id at construction and passes
 * it to the installed hook, if there is one, on destruction.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
// Ids start at 1 and only go up, so a new mesh does not take the id of a destroyed one; the atomic
// keeps them distinct across threads.
std::atomic<std::uint64_t> g_nextMeshId{1};
std::function<void(std::uint64_t)>& releaseHook() {
    static std::function<void(std::uint64_t)> hook;
    return hook;
}

// A point of a profile revolved about y: radius, height, outward normal in the (r, y) plane, v.
struct ProfilePoint {
    float r, y, nr, ny, v;
};

void Revolve(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    // One extra column repeats the first position with u = 1, so the texture does not run
    // backwards across the seam. With 24 segments a row has 25 vertices, and vertex s of row i
    // sits at base + i * 25 + s.
    const auto cols = static_cast<std::uint32_t>(segments + 1);
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            m.vertices.emplace_back(p.r * ca, p.y, p.r * sa);
            m.normals.push_back(Vector3(p.nr * ca, p.ny, p.nr * sa).normalized());
            m.uvs.emplace_back(static_cast<float>(s) / static_cast<float>(segments), p.v);
        }
    }
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = base + i * cols + s, b = a + 1, c = a + cols, d = c + 1;
            m.triangles.insert(m.triangles.end(), {a, b, d, a, d, c});
        }
    }
}

// A flat fan in the xz plane at height y facing up (+y) or down.
void Fan(Mesh& m, float radius, float y, bool up, int segments) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    const Vector3 n = up ? Vector3::up() : Vector3::down();
    m.vertices.emplace_back(0.0f, y, 0.0f);
    m.normals.push_back(n);
    m.uvs.emplace_back(0.5f, 0.5f);
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
        m.normals.push_back(n);
        m.uvs.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
    }
    // The rim also holds segments + 1 points, so the last triangle needs no wrap-around. Both
    // facings use the same index order here; OrientTriangles later flips the ones that disagree
    // with n.
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        m.triangles.insert(m.triangles.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->OrientTriangles();
    return m;
}
}  // namespace

Mesh::Mesh() : id_(g_nextMeshId++) {}
Mesh::~Mesh() {
    if (auto& hook = releaseHook()) hook(id_);
}
void Mesh::SetReleaseHook(std::function<void(std::uint64_t)> hook) {
    releaseHook() = std::move(hook);
}

// Sums each triangle's cross product into its three corners, then normalises. The product's length
// is twice the triangle's area, so big triangles weigh more: legs of 1 and 1 add length 1, legs of
// 2 and 2 add 4. Vertices sharing a position but not an index stay separate.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Front faces wind clockwise seen from outside: cross(b - a, c - a) points outwards.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = n.normalized();
    ++version_;
}

// Compares each face normal with the sum of its corner normals and swaps two indices when they
// point apart. If normals and vertices differ in number, nothing changes, the version included.
void Mesh::OrientTriangles() {
    if (normals.size() != vertices.size()) return;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        const Vector3 cross = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (Vector3::Dot(cross, normals[a] + normals[b] + normals[c]) < 0)
            std::swap(triangles[i + 1], triangles[i + 2]);
    }
    ++version_;
}

// Scans every vertex on each call, used by a triangle or not. Corners at x = -1 and x = 3 give
// centre 1 and size 4; an empty mesh gives a default Bounds.
Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    return Bounds((lo + hi) * 0.5f, hi - lo);
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    auto m = std::make_shared<Mesh>();
    const Vector3 h = size * 0.5f;
    const Vector3 axes[6] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                             Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3& n : axes) {
        // Two tangents spanning the face.
        const Vector3 t = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
        const Vector3 u = Vector3::Cross(n, t);
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            // The corner starts on a cube from -1 to 1 and is scaled by the half size: for size
            // (2, 4, 6), (1, 1, 1) becomes (1, 2, 3). Faces share no corners, so each keeps its
            // own flat normal.
            const Vector3 p = n + t * su[k] + u * sv[k];
            m->vertices.push_back(Vector3::Scale(p, h));
            m->normals.push_back(n);
            m->uvs.emplace_back(su[k] * 0.5f + 0.5f, sv[k] * 0.5f + 0.5f);
        }
        m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return Finish(m, "Box");
}

namespace {
std::shared_ptr<Mesh> SphereShape(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    auto m = std::make_shared<Mesh>();
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float phi = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);  // 0 at the top
        const float nr = std::sin(phi), ny = std::cos(phi);
        profile.push_back({radius * nr, radius * ny, nr, ny, 1.0f - static_cast<float>(i) / static_cast<float>(rings)});
    }
    Revolve(*m, profile, segments);
    return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> CapsuleShape(float radius, float height, int segments, int capRings) {
    segments = std::max(3, segments);
    capRings = std::max(2, capRings);
    // Without this a short capsule would get a negative `half` and its caps would cross. Radius
    // 0.5 with height 0.6 becomes height 1 and half 0, a plain sphere.
    height = std::max(height, 2.0f * radius);
    const float half = height * 0.5f - radius;  // centre of each cap above/below the middle
    auto m = std::make_shared<Mesh>();
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= capRings; ++i) {  // top cap, pole to equator
        const float phi = 0.5f * Mathf::PI * static_cast<float>(i) / static_cast<float>(capRings);
        profile.push_back({radius * std::sin(phi), half + radius * std::cos(phi), std::sin(phi), std::cos(phi), 0});
    }
    // The equator is repeated at -half; the strip between the two equator rows becomes the
    // straight wall.
    for (int i = 0; i <= capRings; ++i) {  // bottom cap, equator to pole
        const float phi = 0.5f * Mathf::PI + 0.5f * Mathf::PI * static_cast<float>(i) / static_cast<float>(capRings);
        profile.push_back({radius * std::sin(phi), -half + radius * std::cos(phi), std::sin(phi), std::cos(phi), 0});
    }
    for (auto& p : profile) p.v = (p.y + height * 0.5f) / height;
    Revolve(*m, profile, segments);
    return Finish(m, "Capsule");
}

std::shared_ptr<Mesh> CylinderShape(float radius, float height, int segments) {
    segments = std::max(3, segments);
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    // Side and caps have separate rim vertices, because the side normals point outwards and the
    // cap normals up or down; sharing them would round off the edge in the shading.
    Revolve(*m, {{radius, h, 1, 0, 1}, {radius, -h, 1, 0, 0}}, segments);
    Fan(*m, radius, h, true, segments);
    Fan(*m, radius, -h, false, segments);
    return Finish(m, "Cylinder");
}

}  // namespace

// The round shapes come with a stand-in of about a quarter of the triangles for the cheap tiers.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto m = SphereShape(radius, segments, rings);
    if (segments > 6 || rings > 4)
        m->lowDetail =
            SphereShape(radius, std::min(segments, std::max(6, segments / 2)), std::min(rings, std::max(4, rings / 2)));
    return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    auto m = CapsuleShape(radius, height, segments, capRings);
    if (segments > 6 || capRings > 2)
        m->lowDetail = CapsuleShape(radius, height, std::min(segments, std::max(6, segments / 2)),
                                    std::min(capRings, std::max(2, capRings / 2)));
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto m = CylinderShape(radius, height, segments);
    // With no rings to halve, the triangles drop by half only: 96 to 48 for 24 segments.
    if (segments > 8) m->lowDetail = CylinderShape(radius, height, std::max(8, segments / 2));
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float size, int divisions) {
    divisions = std::max(1, divisions);
    auto m = std::make_shared<Mesh>();
    // Neighbouring cells share vertices, so 10 divisions take 11 * 11 = 121 vertices for 200
    // triangles.
    const auto cols = static_cast<std::uint32_t>(divisions + 1);
    for (int z = 0; z <= divisions; ++z) {
        for (int x = 0; x <= divisions; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(divisions);
            const float v = static_cast<float>(z) / static_cast<float>(divisions);
            m->vertices.emplace_back((u - 0.5f) * size, 0.0f, (v - 0.5f) * size);
            m->normals.push_back(Vector3::up());
            m->uvs.emplace_back(u, v);
        }
    }
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(divisions); ++z) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(divisions); ++x) {
            const std::uint32_t a = z * cols + x, b = a + 1, c = a + cols, d = c + 1;
            m->triangles.insert(m->triangles.end(), {a, b, d, a, d, c});
        }
    }
    return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Mesh::Quad(float size) {
    auto m = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    // Listed clockwise as seen from -z, matching the normals.
    m->vertices = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    m->normals.assign(4, Vector3::back());
    m->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    return Finish(m, "Quad");
}

std::shared_ptr<Mesh> Mesh::Disc(float radius, int segments) {
    segments = std::max(3, segments);
    auto m = std::make_shared<Mesh>();
    Fan(*m, radius, 0.0f, true, segments);
    return Finish(m, "Disc");
}

}  // namespace engine
