/*
 * Merges opaque draws of equal state into one world-space mesh per state, rebuilt on each Process
 * call. Draws are grouped by DrawStateOf, groups of two or more are baked through BakeDraw, and
 * the list is replaced by the unmerged draws followed by the merged ones. Batches persist between
 * calls so their meshes can be reused.
 */
#include "engine/render/DynamicBatcher.h"

#include <unordered_map>

#include "engine/render/DrawBake.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

// Needs a non-null mesh, which is why Process tests d.mesh before calling it.
const Mesh* Drawn(const DrawCall& d, bool lowDetail) {
    return lowDetail && d.mesh->lowDetail ? d.mesh->lowDetail.get() : d.mesh;
}

}  // namespace

DynamicBatcher::DynamicBatcher() = default;
DynamicBatcher::~DynamicBatcher() = default;

int DynamicBatcher::Process(std::vector<DrawCall>& opaque, bool lowDetail) {
    ++frame_;
    // Group the mergeable draws by state, in order of first appearance.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> groups;
    // The map has no defined iteration order; this list keeps the merged draws in a repeatable
    // one.
    std::vector<std::uint64_t> order;
    std::vector<char> mergeable(opaque.size(), 0);
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        const DrawCall& d = opaque[i];
        if (!d.renderer || !d.mesh || !d.material || Drawn(d, lowDetail)->vertices.size() > kMaxVertices) continue;
        const std::uint64_t s = DrawStateOf(d);
        auto& g = groups[s];
        if (g.empty()) order.push_back(s);
        g.push_back(i);
        mergeable[i] = 1;
    }
    int saved = 0;
    std::vector<DrawCall> out;
    out.reserve(opaque.size());
    std::vector<DrawCall> merged;
    for (std::uint64_t s : order) {
        const std::vector<std::size_t>& members = groups[s];
        if (members.size() < 2) {
            // A lone draw gains nothing from baking, so it returns to the unmerged ones.
            mergeable[members.front()] = 0;
            continue;
        }
        Batch& b = batches_[s];
        if (!b.mesh) {
            b.mesh = std::make_shared<Mesh>();
            b.mesh->name = "moving batch";
        }
        Mesh& m = *b.mesh;
        // BakeDraw appends, so last frame's geometry has to go first.
        m.vertices.clear();
        m.normals.clear();
        m.uvs.clear();
        m.colors.clear();
        m.triangles.clear();
        for (std::size_t i : members) BakeDraw(m, opaque[i], *Drawn(opaque[i], lowDetail));
        m.UploadChanged();
        const DrawCall& first = opaque[members.front()];
        b.material = first.material->Clone();
        // The colours are already in the vertices; any other colour or tint here would apply them
        // twice.
        b.material->color = Color::white();
        b.seen = frame_;
        DrawCall d = first;
        // The draw holds raw pointers into the batch, and the next Process call may replace or
        // free what they point to.
        d.material = b.material.get();
        d.tint = Color::white();
        d.mesh = b.mesh.get();
        // The baked vertices are already in world space.
        d.model = Matrix4x4::identity();
        d.renderer = nullptr;
        merged.push_back(d);
        // Five draws merged into one save four.
        saved += static_cast<int>(members.size()) - 1;
    }
    // States that did not draw this frame free their meshes.
    for (auto it = batches_.begin(); it != batches_.end();) {
        it = it->second.seen == frame_ ? std::next(it) : batches_.erase(it);
    }
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        if (!mergeable[i]) out.push_back(opaque[i]);
    }
    // Runs before the merged draws are added, since those were baked from the chosen detail level.
    if (lowDetail) {
        for (DrawCall& d : out)
            if (d.renderer && d.mesh && d.mesh->lowDetail) d.mesh = d.mesh->lowDetail.get();
    }
    out.insert(out.end(), merged.begin(), merged.end());
    opaque.swap(out);
    return saved;
}

}  // namespace engine
