#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

/// A rectangle of `size` (default 1 × 1) centred on `offset`, turned and scaled with its object.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);

protected:
    b2Fixture* CreateFixture(b2Body* body, const ShapeFrame& frame, float density) override;

private:
    Vector2 size_{1, 1};
};

}  // namespace engine
