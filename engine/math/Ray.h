#pragma once
#include "engine/math/Vector3.h"

namespace engine {

/// A half-line: an origin and a unit direction (normalised on construction; zero stays zero).
struct Ray {
    Vector3 origin;
    Vector3 direction;
    constexpr Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    /// The point `distance` along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
