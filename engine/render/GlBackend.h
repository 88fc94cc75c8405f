#pragma once
#include <memory>

#include "engine/render/RenderFrame.h"

namespace engine {

class Window;

/// The OpenGL 3.3 core renderer drawing into `window` (its context must be current): sky,
/// shadow-mapped lit meshes, unlit and transparent meshes, particles, then the 2D list.
/// Frames are drawn off screen with `msaaSamples` (0 = none; clamped to what the GL offers).
std::unique_ptr<RenderBackend> CreateGlBackend(Window& window, int msaaSamples);

}  // namespace engine
