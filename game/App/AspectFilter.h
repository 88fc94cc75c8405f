#pragma once
#include <string>

/// One entry of AspectRaito's table: a reference screen shape and the orthographic size to use
/// for it. A value type (copied, not shared).
struct AspectFilter {
    /// Reference width (any unit; only the ratio matters).
    float width = 0;
    /// Reference height.
    float height = 0;
    /// Orthographic camera size (half the view height, world units) for this shape.
    float orthoSize = 0;

    /// width / height; 0 when either is 0.
    float Aspect() const;
    /// "Width: {0}, Height: {1}, Aspect: {2}", numbers in their shortest form
    /// ("Width: 9, Height: 16, Aspect: 0.5625").
    std::string ToString() const;

    template <class V>
    void VisitFields(V& v) {
        v.Field("width", width).Field("height", height).Field("orthoSize", orthoSize);
    }
};
