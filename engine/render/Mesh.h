#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Triangle geometry: positions, normals, uvs (optional per-vertex colours) and indices, in the
/// object's local space (metres). Front faces wind clockwise seen from outside, the engine's
/// convention. Shared by renderers through `std::shared_ptr`; after editing call `UploadChanged`.
class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;  ///< empty: white
    std::vector<std::uint32_t> triangles;
    /// A lighter stand-in for this shape (far fewer triangles), drawn instead of it at the cheap
    /// picture-quality tiers; null when there is none. The round procedural shapes make one.
    std::shared_ptr<Mesh> lowDetail;

    /// Recomputes smooth normals from the triangles.
    void RecalculateNormals();
    /// Flips triangles whose winding disagrees with their vertex normals (keeps the convention
    /// above for generated shapes).
    void OrientTriangles();
    Bounds bounds() const;
    /// Marks the geometry changed so the renderer uploads it again.
    void UploadChanged() { ++version_; }
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    // Procedural shapes, centred on the origin. Sizes in metres; segment counts clamped to >= 3.
    /// A box of `size` (default 1x1x1), flat-shaded faces with uvs per face.
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// A capsule along y: `height` is the total length including the caps (>= 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 20, int capRings = 6);
    /// A capped cylinder along y.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    /// A flat square in the xz plane facing +y, `size` on a side, split into `divisions` cells.
    static std::shared_ptr<Mesh> Plane(float size = 10.0f, int divisions = 10);
    /// A 1x1 square in the xy plane facing -z (towards a default camera), uvs 0..1.
    static std::shared_ptr<Mesh> Quad(float size = 1.0f);
    /// A filled circle in the xz plane facing +y.
    static std::shared_ptr<Mesh> Disc(float radius = 0.5f, int segments = 32);

    /// Called with a mesh's id when it is destroyed (the GL backend frees its buffers).
    static void SetReleaseHook(std::function<void(std::uint64_t)> hook);

private:
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
