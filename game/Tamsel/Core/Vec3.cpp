/*
 * Replaces chosen components of a vector taken by value, leaving the caller's own vector
 * unchanged.
 */
#include "game/Tamsel/Core/Vec3.h"

#include <cmath>

namespace Tamsel {

engine::Vector3 Vec3::set(engine::Vector3 vector, float x, float y, float z) {
    if (!std::isnan(x)) vector.x = x;
    if (!std::isnan(y)) vector.y = y;
    if (!std::isnan(z)) vector.z = z;
    return vector;
}

}  // namespace Tamsel
