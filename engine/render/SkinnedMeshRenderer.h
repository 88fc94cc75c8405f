#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A body drawn as rigid pieces that follow bones: each part is a mesh placed at an offset from
/// its bone transform (the fighters are capsules per bone). One material colours every part.
/// A part whose bone is gone or inactive is skipped.
class SkinnedMeshRenderer : public Renderer {
public:
    struct Part {
        Ref<Transform> bone;
        std::shared_ptr<Mesh> mesh;
        Vector3 localPosition;
        Quaternion localRotation = Quaternion::identity();
        Vector3 localScale = Vector3::one();
    };
    std::vector<Part> parts;
    /// Optional mesh drawn at the renderer's own transform as well.
    std::shared_ptr<Mesh> sharedMesh;

    /// Adds a part following `bone`.
    void AddPart(Transform* bone, std::shared_ptr<Mesh> mesh, Vector3 localPosition = Vector3::zero(),
                 Quaternion localRotation = Quaternion::identity(), Vector3 localScale = Vector3::one());
    /// The bones, in part order.
    std::vector<Transform*> bones() const;

    void CollectDraws(std::vector<DrawCall>& out) const override;
};

}  // namespace engine
