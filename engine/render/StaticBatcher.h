#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

class Material;
class Mesh;

/// Merges opaque draws that stay where they are into one draw per material state, so that an
/// island of floors, cliffs, rocks and palms costs a handful of draw calls instead of hundreds.
/// A draw counts as still once its renderer has drawn the same mesh with the same transform and
/// material state for `kStillFrames` frames; still draws sharing a material state (everything
/// but the colour, which is baked into the vertices) are baked into one world-space mesh. A draw that moves after it
/// was merged is a mover from then on and is never merged again, so swinging bars and rolling props cost no rebuilds.
/// One batcher serves one camera's passes.
class StaticBatcher {
public:
    static constexpr int kStillFrames = 30;
    /// Draws with fewer triangles than this stay on their own when merging would save nothing.
    static constexpr std::size_t kMinMembers = 2;

    StaticBatcher();
    ~StaticBatcher();
    StaticBatcher(const StaticBatcher&) = delete;
    StaticBatcher& operator=(const StaticBatcher&) = delete;

    /// Replaces the still draws of `opaque` by merged ones; returns the number of draws saved.
    int Process(std::vector<DrawCall>& opaque);
    /// Merged meshes alive now.
    std::size_t batchCount() const { return batches_.size(); }

private:
    struct Key {  // a renderer's n-th draw of the frame
        const Renderer* renderer;
        int ordinal;
        bool operator==(const Key& o) const { return renderer == o.renderer && ordinal == o.ordinal; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.renderer) * 31u + static_cast<std::size_t>(k.ordinal);
        }
    };
    struct Track {
        const Mesh* mesh = nullptr;
        std::uint64_t meshVersion = 0;
        Matrix4x4 model;
        std::uint64_t state = 0;   // hash of the material state
        std::uint64_t colour = 0;  // hash of the draw's colour
        int stillFrames = 0;
        bool mover = false;
        long batch = -1;
        std::uint64_t seen = 0;
    };
    struct Batch {
        std::uint64_t state = 0;
        std::vector<Key> members;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        DrawCall draw;
        std::uint64_t seen = 0;
    };

    void Build(Batch& b, const std::vector<const DrawCall*>& members);
    /// Forgets batch `id`; its members draw on their own again.
    void Drop(long id);

    std::unordered_map<Key, Track, KeyHash> tracks_;
    std::map<long, Batch> batches_;
    long nextBatch_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
