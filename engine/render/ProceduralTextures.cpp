/*
 * Builds textures by computing a colour for each texel in a function handed to
 * Texture2D::Generate. The round shapes measure distance from the texel's centre, hence the + 0.5,
 * and turn it into a 0..1 coverage that scales alpha. SoftDot is made once and shared; the other
 * shapes are generated anew on each call.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Color WithAlpha(Color c, float coverage) { return Color(c.r, c.g, c.b, c.a * Mathf::Clamp01(coverage)); }
}  // namespace

const std::shared_ptr<Texture2D>& ProceduralTextures::SoftDot() {
    static const std::shared_ptr<Texture2D> dot = [] {
        const int n = 64;
        auto t = Texture2D::Generate(n, n, [&](int x, int y) {
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = Mathf::Clamp01(1.0f - d);
            // Smoothstep, flat at the centre and the rim: halfway out alpha is 0.5, at three
            // quarters about 0.16.
            return Color(1, 1, 1, a * a * (3 - 2 * a));
        });
        t->name = "SoftDot";
        return t;
    }();
    return dot;
}

std::shared_ptr<Texture2D> ProceduralTextures::Circle(int size, Color color) {
    size = std::max(2, size);
    const float r = static_cast<float>(size) * 0.5f;
    auto t = Texture2D::Generate(size, size, [&](int x, int y) {
        const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
        // Coverage falls from 1 to 0 across one texel around the edge: with r = 32, distance 31.5
        // gives 1, 32 gives 0.5 and 32.5 gives 0.
        return WithAlpha(color, r - std::sqrt(dx * dx + dy * dy) + 0.5f);
    });
    t->name = "Circle";
    return t;
}

std::shared_ptr<Texture2D> ProceduralTextures::Ring(int size, float thickness, Color color) {
    size = std::max(2, size);
    const float r = static_cast<float>(size) * 0.5f;
    auto t = Texture2D::Generate(size, size, [&](int x, int y) {
        const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The nearer of the outer and inner edges decides: with r = 32 and thickness 4, distance
        // 28 gives 0.5 and 30 is fully covered.
        return WithAlpha(color, std::min(r - d + 0.5f, d - (r - thickness) + 0.5f));
    });
    t->name = "Ring";
    return t;
}

std::shared_ptr<Texture2D> ProceduralTextures::RoundedRect(int width, int height, float radius, Color color) {
    width = std::max(2, width);
    height = std::max(2, height);
    // A larger radius would make the inner box negative; at the limit the short sides become half
    // circles.
    radius = Mathf::Clamp(radius, 0.0f, static_cast<float>(std::min(width, height)) * 0.5f);
    const float hw = static_cast<float>(width) * 0.5f, hh = static_cast<float>(height) * 0.5f;
    auto t = Texture2D::Generate(width, height, [&](int x, int y) {
        // Signed distance to the rounded box (negative inside).
        const float px = std::fabs(static_cast<float>(x) + 0.5f - hw) - (hw - radius);
        const float py = std::fabs(static_cast<float>(y) + 0.5f - hh) - (hh - radius);
        const float ox = std::max(px, 0.0f), oy = std::max(py, 0.0f);
        // For 100 x 40 with radius 10, texel (97, 37) has px = py = 7.5, so d is about 0.61 and
        // the corner is transparent.
        const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(px, py), 0.0f) - radius;
        return WithAlpha(color, 0.5f - d);
    });
    t->name = "RoundedRect";
    return t;
}

std::shared_ptr<Texture2D> ProceduralTextures::VerticalGradient(int width, int height, Color bottom, Color top) {
    auto t = Texture2D::Generate(width, height, [&](int, int y) {
        // Dividing by height - 1 gives the first and last rows the exact end colours; a single row
        // takes bottom.
        return Color::Lerp(bottom, top, height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f);
    });
    t->name = "VerticalGradient";
    return t;
}

std::shared_ptr<Texture2D> ProceduralTextures::Checker(int size, int cell, Color a, Color b) {
    // Keeps the divisions below from dividing by zero.
    cell = std::max(1, cell);
    auto t = Texture2D::Generate(size, size, [&](int x, int y) { return ((x / cell + y / cell) % 2) ? b : a; });
    t->name = "Checker";
    t->filterMode = FilterMode::Point;
    return t;
}

}  // namespace engine
