#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

/// A path junction marker (with a trigger sphere collider, off layers 0 and 1): AI path corners
/// within 0.5 of it snap onto its position.
class Fork : public engine::Behaviour {
public:
    Fork();
    ~Fork() override;
    Fork(const Fork&) = delete;
    Fork& operator=(const Fork&) = delete;

    /// The radius of the sphere collider on its object, as read at start (0 without one).
    float radius() const { return radius_; }

    /// Fills `out` with every collider on an object that carries a Fork (one not yet destroyed,
    /// enabled or not): the colliders a corner can snap to. Each collider once, in no particular
    /// order.
    static void CollidersOnForks(std::vector<engine::Collider*>& out);

protected:
    void Start() override;

private:
    /// The colliders on its object, taken again when the object's component list changed.
    const std::vector<engine::Collider*>& Colliders() const;

    float radius_ = 0.0f;
    // The component list they were taken from: its length and its last component's id.
    mutable std::size_t seenCount_ = ~std::size_t{0};
    mutable std::uint64_t seenLast_ = 0;
    mutable std::vector<engine::Collider*> colliders_;
};
