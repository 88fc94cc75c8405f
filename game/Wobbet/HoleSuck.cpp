#include "game/Wobbet/HoleSuck.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/Wobbet/RagdollController.h"

namespace Wobbet {

void HoleSuck::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr) return;
    // Only the fighter's root collider counts; its bones pass through.
    if (auto* fighter = other->gameObject()->GetComponent<RagdollController>()) fighter->ExternalDeath();
}

}  // namespace Wobbet
