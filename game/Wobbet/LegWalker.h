#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class HingeJoint;
}

/// The leg-swing follower for any hinge joint with a target chosen in the scene: every frame the
/// joint's spring target follows the x angle of `target`'s local rotation (see piernasmov).
class LegWalker : public engine::Behaviour {
public:
    engine::Ref<engine::HingeJoint> hj;
    engine::Ref<engine::Transform> target;
    bool inverse = false;

protected:
    void Update() override;
};
