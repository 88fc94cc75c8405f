#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// Pictures drawn in code (the app ships no third-party art). Edges are anti-aliased over about
/// one texel; colours are straight (not premultiplied) alpha.
class ProceduralTextures {
public:
    /// A white dot fading smoothly to transparent at its rim (the default particle).
    static const std::shared_ptr<Texture2D>& SoftDot();
    /// A filled circle of `color` on transparent, `size` texels across.
    static std::shared_ptr<Texture2D> Circle(int size, Color color = Color::white());
    /// A ring `thickness` texels wide (0..size/2).
    static std::shared_ptr<Texture2D> Ring(int size, float thickness, Color color = Color::white());
    /// A rounded rectangle with corner radius `radius` texels (a button or panel; slice it with a
    /// border of `radius` on every side).
    static std::shared_ptr<Texture2D> RoundedRect(int width, int height, float radius, Color color = Color::white());
    /// Bottom colour to top colour.
    static std::shared_ptr<Texture2D> VerticalGradient(int width, int height, Color bottom, Color top);
    /// Alternating squares of `cell` texels.
    static std::shared_ptr<Texture2D> Checker(int size, int cell, Color a, Color b);
};

}  // namespace engine
