#pragma once
#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderFrame.h"

namespace engine {

/// The directional light's view-projection for one camera pass, fitted around the shadow
/// casters and receivers near what the camera looks at and snapped to `mapSize` texels so
/// shadow edges do not crawl as the camera moves. False when there is nothing to shadow.
bool FitShadow(const LightInfo& light, const CameraPass& pass, int mapSize, Matrix4x4& out);

}  // namespace engine
