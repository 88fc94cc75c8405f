/*
 * Emits a draw call for the optional shared mesh and one for each part with a mesh and an active
 * bone. They share one material and the renderer's shadow and sorting settings.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

void SkinnedMeshRenderer::AddPart(Transform* bone, std::shared_ptr<Mesh> mesh, Vector3 p, Quaternion r, Vector3 s) {
    parts.push_back(Part{Ref<Transform>(bone), std::move(mesh), p, r, s});
}

// A missing bone gives a null entry, so indices keep matching `parts`.
std::vector<Transform*> SkinnedMeshRenderer::bones() const {
    std::vector<Transform*> out;
    for (const Part& p : parts) out.push_back(p.bone.get());
    return out;
}

void SkinnedMeshRenderer::CollectDraws(std::vector<DrawCall>& out) const {
    const Material* mat = drawMaterial();
    auto push = [&](const Mesh* mesh, const Matrix4x4& model) {
        DrawCall d;
        d.mesh = mesh;
        d.material = mat;
        d.model = model;
        d.castShadows = castShadows;
        d.receiveShadows = receiveShadows;
        d.sortingOrder = sortingOrder;
        d.renderer = this;
        out.push_back(d);
    };
    if (sharedMesh) push(sharedMesh.get(), transform()->localToWorldMatrix());
    for (const Part& p : parts) {
        Transform* bone = p.bone.get();
        if (!bone || !p.mesh || !bone->gameObject()->activeInHierarchy()) continue;
        // The offset applies first, in the bone's space, so the piece turns and scales with its
        // bone.
        push(p.mesh.get(), bone->localToWorldMatrix() * Matrix4x4::TRS(p.localPosition, p.localRotation, p.localScale));
    }
}

}  // namespace engine
