#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

/// A circle of `radius` (default 0.5) around `offset`; the larger of the x and y scales applies.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    b2Fixture* CreateFixture(b2Body* body, const ShapeFrame& frame, float density) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
