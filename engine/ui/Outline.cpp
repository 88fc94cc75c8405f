#include "engine/ui/Outline.h"

namespace engine {

std::array<Vector2, 4> Outline::Offsets(float scale) const {
    float x = effectDistance.x * scale, y = effectDistance.y * scale;
    return {Vector2(x, y), Vector2(x, -y), Vector2(-x, y), Vector2(-x, -y)};
}

Color Outline::DrawColor(float graphicAlpha) const {
    Color c = effectColor;
    if (useGraphicAlpha) c.a *= graphicAlpha;
    return c;
}

}  // namespace engine
