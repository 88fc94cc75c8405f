#include "engine/render/StaticBatcher.h"

#include <algorithm>
#include <cstring>

#include "engine/render/DrawBake.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

}  // namespace

StaticBatcher::StaticBatcher() = default;
StaticBatcher::~StaticBatcher() = default;

void StaticBatcher::Drop(long id) {
    auto it = batches_.find(id);
    if (it == batches_.end()) return;
    for (const Key& k : it->second.members) {
        auto t = tracks_.find(k);
        if (t != tracks_.end() && t->second.batch == id) t->second.batch = -1;
    }
    batches_.erase(it);
}

void StaticBatcher::Build(Batch& b, const std::vector<const DrawCall*>& members) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "static batch";
    for (const DrawCall* d : members) BakeDraw(*mesh, *d, *d->mesh);
    b.mesh = std::move(mesh);
    // The merged draw's own material: the members' settings, in white (their colours are in the
    // vertices).
    b.material = members.front()->material->Clone();
    b.material->color = Color::white();
    b.draw = *members.front();
    b.draw.material = b.material.get();
    b.draw.tint = Color::white();
    b.draw.mesh = b.mesh.get();
    b.draw.model = Matrix4x4::identity();
    b.draw.renderer = nullptr;
}

int StaticBatcher::Process(std::vector<DrawCall>& opaque) {
    ++frame_;
    std::unordered_map<const Renderer*, int> ordinals;
    // 1. Update every draw's track; a merged draw that changed breaks its batch for good.
    std::vector<Key> keys(opaque.size());
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        const DrawCall& d = opaque[i];
        keys[i] = {d.renderer, d.renderer ? ordinals[d.renderer]++ : -1};
        if (!d.renderer || !d.mesh || !d.material) continue;
        Track& t = tracks_[keys[i]];
        const std::uint64_t state = DrawStateOf(d), colour = DrawColourOf(d);
        const bool same = t.seen == frame_ - 1 && t.mesh == d.mesh && t.meshVersion == d.mesh->version() &&
                          t.state == state && t.colour == colour && SameMatrix(t.model, d.model);
        if (!same) {
            if (t.batch >= 0) {
                Drop(t.batch);
                t.mover = true;
            }
            t.stillFrames = 0;
        } else if (t.stillFrames < kStillFrames) {
            ++t.stillFrames;
        }
        t.mesh = d.mesh;
        t.meshVersion = d.mesh->version();
        t.model = d.model;
        t.state = state;
        t.colour = colour;
        t.seen = frame_;
    }
    // 2. A batch whose members did not all draw this frame (hidden, destroyed) is dropped; its
    //    members merge again below if they are still still.
    for (auto it = batches_.begin(); it != batches_.end();) {
        bool whole = true;
        for (const Key& k : it->second.members) {
            auto t = tracks_.find(k);
            if (t == tracks_.end() || t->second.seen != frame_ || t->second.batch != it->first) whole = false;
        }
        if (!whole) {
            const long id = it->first;
            ++it;
            Drop(id);
        } else {
            ++it;
        }
    }
    // 3. Still draws not in a batch yet, grouped by material state, make new batches (together
    //    with an existing batch of the same state, rebuilt).
    std::map<std::uint64_t, std::vector<std::size_t>> fresh;
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        if (!opaque[i].renderer || !opaque[i].mesh || !opaque[i].material) continue;
        const Track& t = tracks_[keys[i]];
        if (!t.mover && t.batch < 0 && t.stillFrames >= kStillFrames) fresh[t.state].push_back(i);
    }
    std::unordered_map<Key, std::size_t, KeyHash> indexOf;
    if (!fresh.empty()) {
        for (std::size_t i = 0; i < opaque.size(); ++i) indexOf[keys[i]] = i;
    }
    for (auto& [state, list] : fresh) {
        std::vector<std::size_t> all = list;
        for (auto it = batches_.begin(); it != batches_.end();) {
            if (it->second.state != state) {
                ++it;
                continue;
            }
            for (const Key& k : it->second.members) all.push_back(indexOf[k]);
            const long old = it->first;
            ++it;
            Drop(old);
        }
        if (all.size() < kMinMembers) continue;
        const long id = nextBatch_++;
        Batch& b = batches_[id];
        b.state = state;
        std::vector<const DrawCall*> members;
        for (std::size_t i : all) {
            members.push_back(&opaque[i]);
            b.members.push_back(keys[i]);
            tracks_[keys[i]].batch = id;
        }
        Build(b, members);
    }
    // 4. Forget tracks of renderers that no longer draw.
    if (frame_ % 120 == 0) {
        for (auto it = tracks_.begin(); it != tracks_.end();) {
            if (frame_ - it->second.seen > 120)
                it = tracks_.erase(it);
            else
                ++it;
        }
    }
    // 5. The frame's list: unmerged draws in their order, then one draw per batch.
    if (batches_.empty()) return 0;
    std::vector<DrawCall> out;
    out.reserve(opaque.size());
    int merged = 0;
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        auto t = tracks_.find(keys[i]);
        if (opaque[i].renderer && t != tracks_.end() && t->second.batch >= 0) {
            ++merged;
            continue;
        }
        out.push_back(opaque[i]);
    }
    for (auto& [id, b] : batches_) out.push_back(b.draw);
    opaque.swap(out);
    return merged - static_cast<int>(batches_.size());
}

}  // namespace engine
