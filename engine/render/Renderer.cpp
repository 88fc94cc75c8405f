/*
 * Manages a renderer's material, either shared or its own, and its registration with the render
 * system. `instanced_` records which kind is held: material() clones once and then returns that
 * copy until a setter replaces it. worldBounds works from the virtual CollectDraws, so it fits any
 * subclass.
 */
#include "engine/render/Renderer.h"

#include <cfloat>

#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    instanced_ = false;
}

Material* Renderer::material() {
    if (!instanced_) {
        // The default is cloned too, since it may be one object used by many renderers.
        material_ = material_ ? material_->Clone() : DefaultMaterial()->Clone();
        instanced_ = true;
    }
    return material_.get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    // Null leaves the flag false, so the next material() call clones the default.
    instanced_ = material_ != nullptr;
}

std::shared_ptr<Material> Renderer::DefaultMaterial() const {
    static const std::shared_ptr<Material> lit = [] {
        auto m = Material::Create(ShaderKind::Lit, Color::white());
        m->name = "Default-Lit";
        return m;
    }();
    return lit;
}

const Material* Renderer::drawMaterial() const {
    if (material_) return material_.get();
    // The member keeps the fallback alive while draw calls hold its raw pointer.
    if (!fallback_) fallback_ = DefaultMaterial();
    return fallback_.get();
}

bool Renderer::worldBounds(Vector3& lo, Vector3& hi) const {
    std::vector<DrawCall> draws;
    CollectDraws(draws);
    bool any = false;
    // Inverted limits let the first corner replace both; they stay inverted when the result is
    // false.
    lo = Vector3(FLT_MAX, FLT_MAX, FLT_MAX);
    hi = Vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const DrawCall& d : draws) {
        if (!d.mesh) continue;
        const Bounds b = d.mesh->bounds();
        for (int k = 0; k < 8; ++k) {
            // Bits 0, 1 and 2 of k choose max or min for x, y and z: k = 5 takes max x, min y, max
            // z.
            const Vector3 corner(k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y, k & 4 ? b.max().z : b.min().z);
            const Vector3 w = d.model.MultiplyPoint3x4(corner);
            lo = Vector3::Min(lo, w);
            hi = Vector3::Max(hi, w);
            any = true;
        }
    }
    return any;
}

void Renderer::OnAttached() { RenderSystem::Get().Register(this); }
void Renderer::OnDetached() {
    if (auto* rs = RenderSystem::Find()) rs->Unregister(this);
}

}  // namespace engine
