/*
 * Copies the walk rig's pitch into a leg hinge's spring target each frame, so physics swings the
 * leg after the animation.
 */
#include "game/Wobbet/piernasmov.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/HingeJoint.h"
#include "game/Wobbet/RagdollController.h"

namespace Wobbet {

float piernasmov::TargetAngle(float a, float lower, float upper, bool invert) {
    // Without the wrap a slight backward swing would clamp to the wrong end: with limits -30 and
    // 60, 350 becomes -10 and stays, while 80 clamps to 55.
    if (a > 180.0f) a -= 360.0f;
    a = engine::Mathf::Clamp(a, lower + 5.0f, upper - 5.0f);
    return invert ? -a : a;
}

void piernasmov::Start() {
    if (auto* fighter = GetComponentInParent<RagdollController>(); fighter && fighter->footMotion)
        objetivo = fighter->footMotion->transform();
    hj = GetComponent<engine::HingeJoint>();
}

void piernasmov::Update() {
    if (!hj) return;
    Spring(hj->spring());
}

void piernasmov::Spring(const engine::JointSpring& /*js*/) {
    // Without a rig to follow, the spring keeps its present target.
    if (!hj || !objetivo) return;
    const engine::JointLimits lim = hj->limits();
    engine::JointSpring s = hj->spring();
    s.targetPosition = TargetAngle(objetivo->localEulerAngles().x, lim.min, lim.max, invertido);
    hj->SetSpring(s);
}

}  // namespace Wobbet
