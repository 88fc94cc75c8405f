/*
 * Registers outlines with the canvas system and supplies the shifts and tint for outline copies.
 */
#include "engine/ui/Outline.h"

#include "engine/ui/CanvasSystem.h"

namespace engine {

void Outline::OnAttached() { CanvasSystem::Get().AddPart(this); }
void Outline::OnDetached() {
    if (auto* cs = CanvasSystem::Find()) cs->RemovePart(this);
}

std::array<Vector2, 4> Outline::Offsets(float scale) const {
    // All four sign pairs are returned, so the signs of effectDistance make no difference.
    float x = effectDistance.x * scale, y = effectDistance.y * scale;
    return {Vector2(x, y), Vector2(x, -y), Vector2(-x, y), Vector2(-x, -y)};
}

Color Outline::DrawColor(float graphicAlpha) const {
    Color c = effectColor;
    if (useGraphicAlpha) c.a *= graphicAlpha;
    return c;
}

}  // namespace engine
