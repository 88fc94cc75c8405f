/*
 * Reduces a draw to hashes that tell whether it can share a mesh, and bakes its geometry into such
 * a mesh. Both hash functions fold fields through Mix, with floats entering by their bits.
 * BakeDraw appends to its target and offsets indices by the vertices already there, so one call
 * per draw joins several draws in one mesh.
 */
#include "engine/render/DrawBake.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

// Shifting the running hash in makes the result depend on order, so hashes compare only when the
// same fields are folded in the same sequence.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The clamp keeps the result within 0..255 before the narrowing cast: 200 at 0.5 gives 100, and a
// factor of 1.5 acts as 1.
std::uint8_t Scale(std::uint8_t v, float f) {
    const float x = static_cast<float>(v) * std::clamp(f, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(x));
}

// Reads the upper 3x3, so translation has no effect; a scale of (-1, 1, 1) gives -1, the sign of a
// mirror.
float Determinant3(const Matrix4x4& m) {
    const float* a = m.m;
    return a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) +
           a[8] * (a[1] * a[6] - a[5] * a[2]);
}

}  // namespace

std::uint64_t DrawStateOf(const DrawCall& d) {
    // Pieces of the same kind in different colours share a state.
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
    // The last bit keeps a draw with its own texture apart from one that gets the same texture
    // from its material.
    h = Mix(h, (d.castShadows ? 1u : 0u) | (d.receiveShadows ? 2u : 0u) | (m.doubleSided ? 4u : 0u) |
                   (d.texture ? 8u : 0u));
    h = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(d.sortingOrder)));
    return h;
}

std::uint64_t DrawColourOf(const DrawCall& d) {
    const Color c = d.material->color * d.tint;
    std::uint64_t h = 0;
    for (float f : {c.r, c.g, c.b, c.a}) h = Mix(h, Bits(f));
    return h;
}

void BakeDraw(Mesh& into, const DrawCall& d, const Mesh& src) {
    const auto base = static_cast<std::uint32_t>(into.vertices.size());
    const Matrix4x4& m = d.model;
    const Color tint = d.material->color * d.tint;
    // Normals go through the inverse transpose; for rotations and scales the direction of M * n,
    // renormalised after dividing by the squared scales, is the same thing.
    const Vector3 c0(m.m[0], m.m[1], m.m[2]), c1(m.m[4], m.m[5], m.m[6]), c2(m.m[8], m.m[9], m.m[10]);
    const float s0 = c0.sqrMagnitude(), s1 = c1.sqrMagnitude(), s2 = c2.sqrMagnitude();
    // A column (2, 0, 0) has squared length 4 and becomes (0.5, 0, 0). A zero column divides by 1
    // instead and stays zero.
    const Vector3 k0 = c0 * (1 / (s0 > 0 ? s0 : 1)), k1 = c1 * (1 / (s1 > 0 ? s1 : 1)),
                  k2 = c2 * (1 / (s2 > 0 ? s2 : 1));
    const std::size_t n = src.vertices.size();
    const std::size_t total = base + n;
    into.vertices.reserve(total);
    into.normals.reserve(total);
    into.uvs.reserve(total);
    into.colors.reserve(total);
    for (std::size_t i = 0; i < n; ++i) {
        into.vertices.push_back(m.MultiplyPoint3x4(src.vertices[i]));
        const Vector3 nn = i < src.normals.size() ? src.normals[i] : Vector3::up();
        into.normals.push_back((k0 * nn.x + k1 * nn.y + k2 * nn.z).normalized());
        into.uvs.push_back(i < src.uvs.size() ? src.uvs[i] : Vector2());
        // Missing vertex colours count as white, so the tint comes through unchanged.
        const Color32 vc = i < src.colors.size() ? src.colors[i] : Color32(255, 255, 255, 255);
        into.colors.push_back(
            Color32(Scale(vc.r, tint.r), Scale(vc.g, tint.g), Scale(vc.b, tint.b), Scale(vc.a, tint.a)));
    }
    const bool mirrored = Determinant3(m) < 0;
    for (std::size_t t = 0; t + 2 < src.triangles.size(); t += 3) {
        const std::uint32_t a = src.triangles[t], b = src.triangles[t + 1], c = src.triangles[t + 2];
        // Once offset by base, an index past the source's vertices could reach another draw's
        // vertices, so the whole triangle is dropped.
        if (a >= n || b >= n || c >= n) continue;
        // A mirrored piece winds the other way round: keep front faces clockwise.
        if (mirrored)
            into.triangles.insert(into.triangles.end(), {base + a, base + c, base + b});
        else
            into.triangles.insert(into.triangles.end(), {base + a, base + b, base + c});
    }
}

}  // namespace engine
