/*
 * Turns a screen size into pixels per canvas unit by comparing it with the reference resolution in
 * log2 space, where halving and doubling are equally far from 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasSystem.h"

namespace engine {

void CanvasScaler::OnAttached() {
    CanvasSystem::Get().AddPart(this);
}
void CanvasScaler::OnDetached() {
    if (auto* cs = CanvasSystem::Find()) cs->RemovePart(this);
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    float s = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
        if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
        // For a 2160 x 1920 screen and a 1080 x 1920 reference, lw is 1 and lh is 0: Expand gives
        // 1, Shrink 2, and a match of 0.5 about 1.41.
        const float lw = std::log2(screen.x / referenceResolution.x);
        const float lh = std::log2(screen.y / referenceResolution.y);
        switch (screenMatchMode) {
            case ScreenMatchMode::Expand:
                s = std::exp2(std::min(lw, lh));
                break;
            case ScreenMatchMode::Shrink:
                s = std::exp2(std::max(lw, lh));
                break;
            default: {
                const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                s = std::exp2(lw + (lh - lw) * m);
                break;
            }
        }
    }
    // Rebuild divides by this result, hence the fallback to 1.
    return (std::isfinite(s) && s > 1e-6f) ? s : 1.0f;
}

}  // namespace engine
