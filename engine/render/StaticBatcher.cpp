#include "engine/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

std::uint8_t Scale(std::uint8_t v, float f) {
    const float x = static_cast<float>(v) * std::clamp(f, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(x));
}

float Determinant3(const Matrix4x4& m) {
    const float* a = m.m;
    return a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) +
           a[8] * (a[1] * a[6] - a[5] * a[2]);
}

}  // namespace

StaticBatcher::StaticBatcher() = default;
StaticBatcher::~StaticBatcher() = default;

std::uint64_t StaticBatcher::StateOf(const DrawCall& d) {
    // What the shader sees of a draw, except its colour, which merging bakes into the vertices:
    // pieces of the same kind in different colours still merge.
    const Material& m = *d.material;
    std::uint64_t h = static_cast<std::uint64_t>(m.shader);
    h = Mix(h, reinterpret_cast<std::uintptr_t>(d.texture ? d.texture : m.mainTexture.get()));
    for (const auto& [name, value] : m.floats()) {
        h = Mix(h, std::hash<std::string>()(name));
        h = Mix(h, Bits(value));
    }
    for (float f : {d.uvTransform.x, d.uvTransform.y, d.uvTransform.z, d.uvTransform.w, m.mainTextureScale.x,
                    m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y})
        h = Mix(h, Bits(f));
    h = Mix(h, (d.castShadows ? 1u : 0u) | (d.receiveShadows ? 2u : 0u) | (m.doubleSided ? 4u : 0u) |
                   (d.texture ? 8u : 0u));
    h = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(d.sortingOrder)));
    return h;
}

std::uint64_t StaticBatcher::ColourOf(const DrawCall& d) {
    const Color c = d.material->color * d.tint;
    std::uint64_t h = 0;
    for (float f : {c.r, c.g, c.b, c.a}) h = Mix(h, Bits(f));
    return h;
}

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
    for (const DrawCall* d : members) {
        const Mesh& src = *d->mesh;
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        const Matrix4x4& m = d->model;
        const Color tint = d->material->color * d->tint;
        for (std::size_t i = 0; i < src.vertices.size(); ++i) {
            mesh->vertices.push_back(m.MultiplyPoint3x4(src.vertices[i]));
            const Vector3 n = i < src.normals.size() ? src.normals[i] : Vector3::up();
            // Normals go through the inverse transpose; for the rotations and scales of level
            // pieces the direction of M * n, renormalised after dividing by the squared scales,
            // is the same thing.
            const Vector3 c0(m.m[0], m.m[1], m.m[2]), c1(m.m[4], m.m[5], m.m[6]), c2(m.m[8], m.m[9], m.m[10]);
            const float s0 = c0.sqrMagnitude(), s1 = c1.sqrMagnitude(), s2 = c2.sqrMagnitude();
            const Vector3 wn =
                c0 * (n.x / (s0 > 0 ? s0 : 1)) + c1 * (n.y / (s1 > 0 ? s1 : 1)) + c2 * (n.z / (s2 > 0 ? s2 : 1));
            mesh->normals.push_back(wn.normalized());
            mesh->uvs.push_back(i < src.uvs.size() ? src.uvs[i] : Vector2());
            const Color32 vc = i < src.colors.size() ? src.colors[i] : Color32(255, 255, 255, 255);
            mesh->colors.push_back(
                Color32(Scale(vc.r, tint.r), Scale(vc.g, tint.g), Scale(vc.b, tint.b), Scale(vc.a, tint.a)));
        }
        const bool mirrored = Determinant3(m) < 0;
        const std::size_t n = src.vertices.size();
        for (std::size_t t = 0; t + 2 < src.triangles.size(); t += 3) {
            const std::uint32_t a = src.triangles[t], bb = src.triangles[t + 1], c = src.triangles[t + 2];
            if (a >= n || bb >= n || c >= n) continue;
            // A mirrored piece winds the other way round: keep front faces clockwise.
            if (mirrored)
                mesh->triangles.insert(mesh->triangles.end(), {base + a, base + c, base + bb});
            else
                mesh->triangles.insert(mesh->triangles.end(), {base + a, base + bb, base + c});
        }
    }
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
        const std::uint64_t state = StateOf(d), colour = ColourOf(d);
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
