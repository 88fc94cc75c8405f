/*
 * Places the camera in LateUpdate by one of two paths chosen each frame: rigid following of the
 * target, or an eased shared view while people are joined. Both build on the offset recorded in
 * Start. The shared path consults neither the target nor the StopFollow flag.
 */
#include "game/Wobbet/CameraController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/Wobbet/Couch.h"
#include "game/Wobbet/EnemyController.h"
#include "game/Wobbet/PlayerController.h"

namespace Wobbet {

void CameraController::Start() {
    if (target) offset = target->position() - transform()->position();
}

void CameraController::LateUpdate() {
    if (Couch::anyJoined()) {
        FollowEveryone();
        return;
    }
    if (!isFollowing || !target) return;
    transform()->SetPosition(target->position() - offset);
    transform()->LookAt(target->position(), engine::Vector3::up());
}

void CameraController::FollowEveryone() {
    engine::Vector3 sum;
    std::vector<engine::Vector3> at;
    const PlayerController* user = PlayerController::instance.get();
    if (user && !user->isDeath) at.push_back(user->transform()->position());
    for (int k = 1; k < Couch::kMaxPeople; ++k)
        if (const EnemyController* f = Couch::Fighter(k); f && !f->isDeath) at.push_back(f->transform()->position());
    // Also keeps the division below from running with a count of zero.
    if (at.empty()) return;
    for (const engine::Vector3& p : at) sum += p;
    const engine::Vector3 middle = sum / static_cast<float>(at.size());
    float spread = 0;
    for (const engine::Vector3& p : at) {
        engine::Vector3 d = p - middle;
        // Only horizontal distance counts, so height differences do not pull the camera back.
        d.y = 0;
        spread = std::max(spread, d.magnitude());
    }
    // A spread of 4 gives 1 + 4/8 = 1.5 offsets; from 9.6 upwards the result stays at 2.2.
    const float pull = std::clamp(1.0f + spread / spreadPerOffset, 1.0f, maxPullBack);
    // Depends on elapsed time, not frame count: 0.1 s gives about 0.26. The first step uses 1 and
    // jumps straight into place.
    const float blend = focusSet ? 1.0f - std::exp(-easing * engine::Time::deltaTime()) : 1.0f;
    focus = focusSet ? engine::Vector3::Lerp(focus, middle, blend) : middle;
    focusSet = true;
    const engine::Vector3 wanted = focus - offset * pull;
    transform()->SetPosition(engine::Vector3::Lerp(transform()->position(), wanted, blend));
    transform()->LookAt(focus, engine::Vector3::up());
}

}  // namespace Wobbet
