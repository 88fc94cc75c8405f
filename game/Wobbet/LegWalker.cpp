/*
 * Copies the joint's spring, replaces only its target position with an angle mapped through the
 * joint's limits, and writes it back.
 */
#include "game/Wobbet/LegWalker.h"

#include "engine/physics/HingeJoint.h"
#include "game/Wobbet/piernasmov.h"

void LegWalker::Update() {
    if (!hj || !target) return;
    const engine::JointLimits lim = hj->limits();
    engine::JointSpring s = hj->spring();
    s.targetPosition = Wobbet::piernasmov::TargetAngle(target->localEulerAngles().x, lim.min, lim.max, inverse);
    hj->SetSpring(s);
}
