#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

class Material;
class Mesh;

/// Merges the opaque draws that move (the fighters' limbs, rolling props) into one world-space
/// mesh per material state, rebuilt every frame, so that ten ragdolls of a dozen pieces each cost
/// a few draws instead of a hundred or more in each of the shadow and main passes. Colours go into
/// the vertices, as for the still pieces. With `lowDetail` a mesh's lighter stand-in
/// (`Mesh::lowDetail`) is drawn in its place, merged or not (the cheap tiers). Draws that are already merged
/// (no renderer), or with more than `kMaxVertices` vertices, stay as they are.
class DynamicBatcher {
public:
    static constexpr std::size_t kMaxVertices = 4096;

    DynamicBatcher();
    ~DynamicBatcher();
    DynamicBatcher(const DynamicBatcher&) = delete;
    DynamicBatcher& operator=(const DynamicBatcher&) = delete;

    /// Replaces groups of at least two mergeable draws of `opaque` by one draw each; returns the
    /// number of draws saved. The merged meshes live until the next call.
    int Process(std::vector<DrawCall>& opaque, bool lowDetail);

private:
    struct Batch {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        std::uint64_t seen = 0;
    };
    std::map<std::uint64_t, Batch> batches_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
