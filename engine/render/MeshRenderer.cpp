/*
 * Turns the mesh of the object's filter, this renderer's settings and the transform into one draw
 * call, or none without a mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::CollectDraws(std::vector<DrawCall>& out) const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) return;
    DrawCall d;
    // A raw pointer, so something else must keep the mesh alive while the call is used.
    d.mesh = filter->sharedMesh.get();
    d.material = drawMaterial();
    d.model = transform()->localToWorldMatrix();
    d.castShadows = castShadows;
    d.receiveShadows = receiveShadows;
    d.sortingOrder = sortingOrder;
    d.renderer = this;
    out.push_back(d);
}

}  // namespace engine
