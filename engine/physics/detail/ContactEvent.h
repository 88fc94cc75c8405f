#pragma once
// A contact or trigger event of one step, as the world delivers it to the behaviours of both
// sides. Physics module internals.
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

    bool listened(long frame) const {
        return !own->Get(object, frame).empty() || (atBody && !atBody->Get(bodyObject, frame).empty());
    }
};

struct ContactEvent {
    Phase phase;
    bool trigger;
    Side a, b;
    std::vector<PairPoint> points;  // normals point from b towards a
};

}  // namespace engine::physics_detail
