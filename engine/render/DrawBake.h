#pragma once
#include <cstdint>

#include "engine/render/RenderFrame.h"

namespace engine {

class Mesh;

/// What the shader sees of a draw except its colour, hashed: draws with the same state can be
/// merged into one mesh with their colours baked into the vertices.
std::uint64_t DrawStateOf(const DrawCall& d);
/// The draw's colour (material colour times tint), hashed.
std::uint64_t DrawColourOf(const DrawCall& d);
/// Appends `src` to `into` in world space (through `d.model`), with the draw's colour multiplied
/// into the vertex colours; a mirrored transform has its triangles turned so front faces still
/// wind clockwise.
void BakeDraw(Mesh& into, const DrawCall& d, const Mesh& src);

}  // namespace engine
