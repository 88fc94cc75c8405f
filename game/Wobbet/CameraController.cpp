#include "game/Wobbet/CameraController.h"

#include "engine/core/GameObject.h"

namespace Wobbet {

void CameraController::Start() {
    if (target) offset = target->position() - transform()->position();
}

void CameraController::LateUpdate() {
    if (!isFollowing || !target) return;
    transform()->SetPosition(target->position() - offset);
    transform()->LookAt(target->position(), engine::Vector3::up());
}

}  // namespace Wobbet
