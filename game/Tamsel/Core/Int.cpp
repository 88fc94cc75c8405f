/*
 * Rounds floats to integers and limits integers to a range, with a defined result for every input.
 */
#include "game/Tamsel/Core/Int.h"

#include <cmath>
#include <limits>

namespace Tamsel {

int Int::round(float value) {
    if (std::isnan(value)) return 0;
    // Exact in double: a float's floor and fraction have no rounding error there.
    double v = static_cast<double>(value);
    double lower = std::floor(v);
    double frac = v - lower;
    double r = lower;
    // -1.5 has floor -2 and fraction 0.5; -2 is even, so it stays.
    if (frac > 0.5 || (frac == 0.5 && std::fmod(lower, 2.0) != 0.0)) r = lower + 1.0;
    // Saturation must precede the cast, which is undefined outside the int range. Infinity also
    // ends here, since its NaN fraction fails both tests above.
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

int Int::clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

}  // namespace Tamsel
