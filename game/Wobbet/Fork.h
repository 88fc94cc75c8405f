#pragma once
#include "engine/core/Behaviour.h"

/// A path junction marker (with a trigger sphere collider, off layers 0 and 1): AI path corners
/// within 0.5 of it snap onto its position.
class Fork : public engine::Behaviour {
public:
    /// The radius of the sphere collider on its object, as read at start (0 without one).
    float radius() const { return radius_; }

protected:
    void Start() override;

private:
    float radius_ = 0.0f;
};
