#pragma once

namespace Tamsel {

/// Float helpers.
class Float {
public:
    /// `value` raised to the integer power `p` (a negative `p` gives the reciprocal power).
    static float pow(float value, int p);
    static float sqrt(float value);
    /// sqrt(pow(to - from, 2)), that is the absolute difference |to - from|.
    static float distance(float from, float to);
};

}  // namespace Tamsel
