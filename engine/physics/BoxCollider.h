#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A box aligned with its object's local axes.
class BoxCollider : public Collider {
public:
    /// Edge lengths in local units (default (1, 1, 1)); scaled by the lossy scale.
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);
    /// Centre in the object's local space (default zero).
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);

    ColliderShape shape() const override;

private:
    Vector3 size_{1, 1, 1};
    Vector3 center_;
};

}  // namespace engine
