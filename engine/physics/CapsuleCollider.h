#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule: a cylinder with half-sphere caps along one local axis. Scale: the height follows the
/// scale on its axis, the radius the larger of the other two (absolute values).
class CapsuleCollider : public Collider {
public:
    /// Radius in local units (default 0.5).
    float radius() const { return radius_; }
    void SetRadius(float r);
    /// Height end to end, caps included (default 2; a height below 2 × radius gives a sphere).
    float height() const { return height_; }
    void SetHeight(float h);
    /// Axis: 0 = x, 1 = y (default), 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int axis);
    /// Centre in the object's local space (default zero).
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
    Vector3 center_;
};

}  // namespace engine
