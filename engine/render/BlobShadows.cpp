/*
 * Builds flat shadow patches from a frame's opaque draws. Collect first merges each renderer's
 * draws into one world-space box, then compares that box with the one remembered in seen_ to learn
 * whether the renderer has moved. The emitted draws hold raw pointers to the shared mesh and
 * material, so this object must outlive their use.
 */
#include "engine/render/BlobShadows.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralTextures.h"

namespace engine {

BlobShadows::BlobShadows()
    : mesh_(Mesh::Plane(1.0f, 1)), material_(Material::Create(ShaderKind::Transparent, Color(0, 0, 0, 0.5f))) {
    material_->mainTexture = ProceduralTextures::SoftDot();
}

BlobShadows::~BlobShadows() = default;

void BlobShadows::Collect(const std::vector<DrawCall>& opaque, std::vector<DrawCall>& out) {
    struct Box {
        Vector3 lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    };
    std::unordered_map<const Renderer*, Box> boxes;
    // Keeps patches in the order of the draws, which iterating the unordered map would not.
    std::vector<const Renderer*> order;
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        const DrawCall& d = opaque[i];
        if (!d.renderer || !d.mesh || !d.castShadows || d.mesh->vertices.empty()) continue;
        auto [it, fresh] = boxes.try_emplace(d.renderer);
        if (fresh) order.push_back(d.renderer);
        Box& b = it->second;
        const Bounds lb = d.mesh->bounds();
        // The bits of k pick a corner: k = 5 takes max x, min y, max z. All eight are needed
        // because rotation can make any of them the extreme.
        for (int k = 0; k < 8; ++k) {
            const Vector3 c(k & 1 ? lb.max().x : lb.min().x, k & 2 ? lb.max().y : lb.min().y,
                            k & 4 ? lb.max().z : lb.min().z);
            const Vector3 w = d.model.MultiplyPoint3x4(c);
            b.lo = Vector3::Min(b.lo, w);
            b.hi = Vector3::Max(b.hi, w);
        }
    }
    ++frame_;
    for (const Renderer* r : order) {
        const Box& b = boxes[r];
        auto [it, fresh] = seen_.try_emplace(r);
        Seen& s = it->second;
        // Only boxes from consecutive frames are compared, so a renderer that returns after a gap
        // is not taken as moved. Once set, the flag stays while the entry lives.
        if (!fresh && s.frame + 1 == frame_ && !(s.lo == b.lo && s.hi == b.hi)) s.moved = true;
        s.lo = b.lo;
        s.hi = b.hi;
        s.frame = frame_;
        if (!s.moved) continue;
        const float sx = b.hi.x - b.lo.x, sz = b.hi.z - b.lo.z;
        const float across = std::max(sx, sz);
        if (across < kMinSize || across > kMaxSize) continue;
        DrawCall d;
        d.mesh = mesh_.get();
        d.material = material_.get();
        // A little wider than the box: the soft edge fades out towards the patch's rim.
        const Vector3 centre((b.lo.x + b.hi.x) * 0.5f, b.lo.y + kLift, (b.lo.z + b.hi.z) * 0.5f);
        // The thin side is raised to half the wide one: a 1 by 0.2 box gives scales 1.3 and 0.65.
        d.model = Matrix4x4::TRS(centre, Quaternion::identity(),
                                 Vector3(std::max(sx, across * 0.5f) * 1.3f, 1, std::max(sz, across * 0.5f) * 1.3f));
        d.castShadows = false;
        d.receiveShadows = false;
        out.push_back(d);
    }
    // Drops renderers unseen for over 120 frames, so seen_ does not grow without end.
    if (frame_ % 120 == 0) {
        for (auto it = seen_.begin(); it != seen_.end();)
            it = frame_ - it->second.frame > 120 ? seen_.erase(it) : std::next(it);
    }
}

}  // namespace engine
