#pragma once
#include <vector>

#include "engine/math/Color.h"

/// Colours the party tools make up: hues for wheels of any size and for fingers past the listed
/// colours.
struct PartyColors {
    /// A colour from hue (0..1, wrapping), saturation and value (0..1).
    static engine::Color Hsv(float hue, float saturation, float value);
    /// The hue (0..1) of a colour; 0 for greys.
    static float HueOf(engine::Color c);
    /// A bright colour whose hue lies as far as possible from the hues of `used` (the middle of
    /// the widest gap between them), so that one more finger reads as different from the rest.
    static engine::Color FarFrom(const std::vector<engine::Color>& used);
};
