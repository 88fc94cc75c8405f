#include "game/Tamsel/Core/Float.h"

#include <cmath>

namespace Tamsel {

float Float::pow(float value, int p) { return static_cast<float>(std::pow(static_cast<double>(value), p)); }
float Float::sqrt(float value) { return std::sqrt(value); }
// The square root of the squared difference is the absolute difference; taking it directly
// keeps huge and tiny differences from overflowing or underflowing in the square.
float Float::distance(float from, float to) { return std::fabs(to - from); }

}  // namespace Tamsel
