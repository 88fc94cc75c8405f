#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasSystem.h"

namespace engine {

void CanvasScaler::OnAttached() { CanvasSystem::Get().AddPart(this); }
void CanvasScaler::OnDetached() {
    if (auto* cs = CanvasSystem::Find()) cs->RemovePart(this);
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    float s = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
        if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
        float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        float lw = std::log2(screen.x / referenceResolution.x);
        float lh = std::log2(screen.y / referenceResolution.y);
        s = std::exp2(lw + (lh - lw) * m);
    }
    return (std::isfinite(s) && s > 1e-6f) ? s : 1.0f;
}

}  // namespace engine
