/*
 * Turns a fighter's stand collider on and off at each physics step from the fighter's own state,
 * using references looked up once at start.
 */
#include "game/Wobbet/StandSupport.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/Wobbet/RagdollController.h"

namespace Wobbet {

void StandSupport::ConfigureLayers() {
    engine::Physics::IgnoreLayerCollision(StandLayer, RagdollController::FighterLayer, true);
}

void StandSupport::Start() {
    fighter_ = GetComponentInParent<RagdollController>();
    collider_ = GetComponent<engine::Collider>();
}

void StandSupport::FixedUpdate() {
    if (!fighter_ || !collider_) return;
    const bool standing = !fighter_->isDeath && !fighter_->beingAttacked();
    // Written only when the state changes, so a steady fighter makes no needless calls to its
    // collider.
    if (collider_->enabled() != standing) collider_->SetEnabled(standing);
}

}  // namespace Wobbet
