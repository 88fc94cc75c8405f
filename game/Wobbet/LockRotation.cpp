/*
 * Reapplies a world rotation late in the frame, once the Update calls have moved the parent, and
 * puts a detached object back at its start offset.
 */
#include "game/Wobbet/LockRotation.h"

#include "engine/core/GameObject.h"

namespace Wobbet {

using engine::Quaternion;
using engine::Vector3;

void LockRotation::Start() {
    euler = Quaternion::Euler(angle);
    parent = transform()->parent();
    if (noParent && parent) {
        // Stored as parent minus own position, hence the subtraction later: parent at 5 and object
        // at 3 give 2, so a parent at 9 puts the object at 7.
        lPos = parent->position() - transform()->position();
        transform()->SetParent(nullptr, true);
    }
}

void LockRotation::LateUpdate() {
    transform()->SetRotation(euler);
    if (noParent && parent) transform()->SetPosition(parent->position() - lPos);
    UpdateRot();
}

void LockRotation::UpdateRot() {
    if (!keepForward) {
        transform()->SetRotation(euler);
        return;
    }
    if (!parent) return;
    transform()->SetForward(parent->forward());
    // A detached object is its own root, so this reads the yaw SetForward just gave it.
    const float yaw = transform()->root()->eulerAngles().y;
    transform()->SetRotation(Quaternion::Euler(90, yaw, -90));
}

}  // namespace Wobbet
