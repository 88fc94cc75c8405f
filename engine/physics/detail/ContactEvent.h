#pragma once
// A contact or trigger event of one step, as the world delivers it to the behaviours of both
// sides. Physics module internals.
#include <cstdint>
#include <vector>

#include "engine/physics/detail/PhysicsState.h"

namespace engine::physics_detail {

enum class Phase { Enter, Stay, Exit };

/// One side of a contact event. Raw pointers are safe here: hooks run inside the step, and
/// components and objects are freed only at the end of the frame.
struct Side {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    GameObject* bodyObject = nullptr;  // when the body sits on another object
    Rigidbody* body = nullptr;
    ReceiverCache* own = nullptr;
    ReceiverCache* atBody = nullptr;
    btVector3 velocity{0, 0, 0};

    /// Whether a behaviour of this side may do something in the contact hook `hook`.
    bool Needs(std::uint64_t version, unsigned hook) const {
        return own->Needs(object, version, hook) || (atBody && atBody->Needs(bodyObject, version, hook));
    }
};

struct ContactEvent {
    Phase phase;
    bool trigger;
    Side a, b;
    // Normals point from b towards a. The step's point list stays put while hooks run (they cannot
    // start another step).
    const PairPoint* points = nullptr;
    std::uint32_t count = 0;
};

}  // namespace engine::physics_detail
