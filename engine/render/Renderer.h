#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"

namespace engine {

/// Base of the components that put geometry in the world (mesh, skinned-mesh, sprite renderers).
/// Draws while enabled on an active object whose layer the camera's culling mask includes.
class Renderer : public Behaviour {
public:
    /// The material shared with other renderers (what content assigned).
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    /// This renderer's own material instance: copied from the shared one on first use, so
    /// changes (colour, float properties) touch only this renderer.
    Material* material();
    /// Makes `m` this renderer's own material.
    void SetMaterial(std::shared_ptr<Material> m);

    bool castShadows = true;
    bool receiveShadows = true;
    /// Order among transparent draws (larger draws later, on top).
    int sortingOrder = 0;

    /// Appends what this renderer draws this frame.
    virtual void CollectDraws(std::vector<DrawCall>& out) const = 0;
    /// World bounds of what it draws (for shadow fitting); false when it draws nothing.
    bool worldBounds(Vector3& min, Vector3& max) const;

protected:
    /// The material used when none was assigned (a white lit material, or unlit transparent for
    /// sprites).
    virtual std::shared_ptr<Material> DefaultMaterial() const;
    const Material* drawMaterial() const;
    void OnAttached() override;
    void OnDetached() override;

private:
    std::shared_ptr<Material> material_;
    bool instanced_ = false;
    mutable std::shared_ptr<Material> fallback_;
};

}  // namespace engine
