#pragma once
#include <cstdint>

namespace engine {

/// Where text sits in its rectangle: vertical band (upper, middle, lower) and horizontal side.
enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// 0 left, 1 centre, 2 right.
inline int HorizontalBand(TextAnchor a) { return static_cast<int>(a) % 3; }
/// 0 upper, 1 middle, 2 lower.
inline int VerticalBand(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace engine
