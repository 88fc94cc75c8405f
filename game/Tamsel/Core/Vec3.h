#pragma once
#include "engine/math/Vector3.h"

namespace Tamsel {

/// Vector helpers.
class Vec3 {
public:
    /// A copy of `vector` with x, y, z replaced by the given values, except that a NaN keeps the
    /// vector's own component (pass NaN for what you want to keep).
    static engine::Vector3 set(engine::Vector3 vector, float x, float y, float z);
};

}  // namespace Tamsel
