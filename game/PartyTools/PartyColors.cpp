/*
 * Converts between hue and RGB and picks a new colour away from those in use. FarFrom reads hues
 * with HueOf, finds the widest gap on the hue circle and turns its middle back into a colour with
 * Hsv, so both must keep hue on the same 0 to 1 scale.
 */
#include "game/PartyTools/PartyColors.h"

#include <algorithm>
#include <cmath>

engine::Color PartyColors::Hsv(float hue, float s, float v) {
    hue = hue - std::floor(hue);
    const float h6 = hue * 6.0f;
    // A tiny negative hue can round to exactly 1 when wrapped, making h6 6; the remainder brings
    // it back to sector 0.
    const int i = static_cast<int>(h6) % 6;
    const float f = h6 - std::floor(h6);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

float PartyColors::HueOf(engine::Color c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    if (d < 1e-4f) return 0;
    float h;
    if (mx == c.r)
        h = std::fmod((c.g - c.b) / d, 6.0f);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2;
    else
        h = (c.r - c.g) / d + 4;
    h /= 6.0f;
    return h < 0 ? h + 1 : h;
}

engine::Color PartyColors::FarFrom(const std::vector<engine::Color>& used) {
    std::vector<float> hues;
    for (const engine::Color& c : used) {
        const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
        if (mx - mn > 0.15f) hues.push_back(HueOf(c));  // greys and whites hold no hue
    }
    if (hues.empty()) return Hsv(0, 0.7f, 1);
    std::sort(hues.begin(), hues.end());
    float best = 0, at = 0;
    for (size_t i = 0; i < hues.size(); ++i) {
        // The last hue is paired with the first plus a full turn. Hues 0.1 and 0.4 leave gaps of
        // 0.3 and 0.7, so the pick is 0.75; a middle past 1 is wrapped by Hsv.
        const float a = hues[i], b = i + 1 < hues.size() ? hues[i + 1] : hues[0] + 1;
        if (b - a > best) best = b - a, at = a + (b - a) * 0.5f;
    }
    // Lighter and darker shades take turns, so hues that crowd together still differ in tone.
    const bool light = used.size() % 2 == 0;
    return Hsv(at, light ? 0.55f : 0.85f, light ? 1.0f : 0.78f);
}
