/*
 * Fits a logical screen into a window with bars, and turns window points (y down) into screen
 * pixels (y up).
 */
#include "engine/input/sdl/ScreenMapping.h"

#include <algorithm>

namespace engine {

ScreenMapping ScreenMapping::Fit(float ww, float wh, float sw, float sh) {
    ScreenMapping m;
    m.windowWidth = ww;
    m.windowHeight = wh;
    m.screenWidth = sw;
    m.screenHeight = sh;
    if (ww > 0 && wh > 0 && sw > 0 && sh > 0) {
        // The smaller ratio lets both sides fit: a 500x1000 screen in a 1000x1000 window gives s =
        // 1 and a viewport at x = 250.
        float s = std::min(ww / sw, wh / sh);
        float w = sw * s, h = sh * s;
        m.viewport = Rect((ww - w) * 0.5f, (wh - h) * 0.5f, w, h);
    }
    return m;
}

Vector2 ScreenMapping::ToScreen(float x, float y, bool* inside) const {
    Rect vp = viewport;
    if (vp.width <= 0 || vp.height <= 0) vp = Rect(0, 0, windowWidth, windowHeight);
    if (vp.width <= 0 || vp.height <= 0) {
        if (inside) *inside = false;
        return {};
    }
    float u = (x - vp.x) / vp.width, v = (y - vp.y) / vp.height;
    // Tested before the clamp, after which any point would pass.
    if (inside) *inside = u >= 0 && u <= 1 && v >= 0 && v <= 1;
    u = std::clamp(u, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    return {u * screenWidth, (1 - v) * screenHeight};
}

}  // namespace engine
