#pragma once

namespace Tamsel {

/// Integer helpers.
class Int {
public:
    /// The nearest integer; exact halves go to the even neighbour (0.5 -> 0, 1.5 -> 2,
    /// 2.5 -> 2, -0.5 -> 0). Values beyond the int range saturate; NaN gives 0.
    static int round(float value);
    /// `min` if value < min, else `max` if value > max, else value: the lower bound is tested
    /// first, so clamp(5, 10, 0) is 10.
    static int clamp(int value, int min, int max);
};

}  // namespace Tamsel
