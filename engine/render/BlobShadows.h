#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

class Material;
class Mesh;

/// The cheapest shadows: a soft dark patch on the ground under each small thing that moves (a
/// fighter, a rolling prop), in place of the shadow map. A renderer's draws that cast shadows
/// make one patch, an ellipse the size of their world-space box across, just above its bottom,
/// once the box has moved (still scenery never gets one). Boxes wider than `kMaxSize` (floors,
/// the sea) and narrower than `kMinSize` (eyes, crown tips) get none.
class BlobShadows {
public:
    static constexpr float kMinSize = 0.25f;  ///< metres across
    static constexpr float kMaxSize = 6.0f;
    /// How far above a thing's lowest point its patch lies: clear of the floor it stands on, which
    /// a ragdoll's feet sink into a little.
    static constexpr float kLift = 0.2f;

    BlobShadows();
    ~BlobShadows();
    BlobShadows(const BlobShadows&) = delete;
    BlobShadows& operator=(const BlobShadows&) = delete;

    /// Appends one transparent draw per patch for the draws of `opaque` to `out`.
    void Collect(const std::vector<DrawCall>& opaque, std::vector<DrawCall>& out);

private:
    struct Seen {
        Vector3 lo, hi;
        bool moved = false;
        std::uint64_t frame = 0;
    };
    std::unordered_map<const Renderer*, Seen> seen_;
    std::uint64_t frame_ = 0;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
};

}  // namespace engine
