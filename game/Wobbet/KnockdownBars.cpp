#include "game/Wobbet/KnockdownBars.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/Wobbet/DebugDrawQueue.h"
#include "game/Wobbet/RagdollController.h"

namespace Wobbet {

void KnockdownBars::Start() {
    manager_ = GetComponent<Tamsel::HealthManager>();
    if (manager_) {
        manager_->lockRotation = true;
        if (engine::Camera* cam = engine::Camera::main()) manager_->rotationConstraint = cam->transform()->eulerAngles();
    }
}

void KnockdownBars::LateUpdate() {
    if (!manager_ || !manager_->Source) return;
    const bool view = DebugDrawQueue::Viewing() != nullptr;
    for (RagdollController* f : engine::FindObjectsOfType<RagdollController>()) {
        auto& bar = bars_[f->GetInstanceID()];
        if (!bar) {
            if (!view) continue;
            // The fighters' head points along their local -x (the upright roll of -90 degrees).
            bar = manager_->CreateHealth(100, {-0.9f, 0, 0}, f->transform());
        }
        // A full bar hides itself: that is how the bars leave the picture with the view.
        int value = 100;
        if (!view) {
        } else if (f->isDeath) {
            value = 0;
        } else if (f->beingAttacked()) {
            const float since = engine::Time::realtimeSinceStartup() - f->lastHit();
            value = std::clamp(static_cast<int>(100.0f * since / RagdollController::minHitDur), 1, 99);
        }
        if (value != bar->health()) bar->SetHealth(value);
    }
}

}  // namespace Wobbet
