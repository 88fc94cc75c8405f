#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere. Its world radius is radius × the largest absolute component of the lossy scale.
class SphereCollider : public Collider {
public:
    /// Radius in local units (default 0.5).
    float radius() const { return radius_; }
    void SetRadius(float r);
    /// Centre in the object's local space (default zero).
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    Vector3 center_;
};

}  // namespace engine
