#pragma once
#include "engine/render/Renderer.h"

namespace engine {

/// Draws the mesh of the MeshFilter on its object with its material at the object's transform.
class MeshRenderer : public Renderer {
public:
    void CollectDraws(std::vector<DrawCall>& out) const override;
};

}  // namespace engine
