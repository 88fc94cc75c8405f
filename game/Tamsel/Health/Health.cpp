/*
 * Keeps a bar's sprite in step with its health value, reports changes to a callback, and takes the
 * bar out of the manager's list when it is disabled.
 */
#include "game/Tamsel/Health/Health.h"

#include "engine/core/GameObject.h"

#include "game/Tamsel/Health/HealthManager.h"

namespace Tamsel {

engine::SpriteRenderer* Health::spriteRenderer() {
    if (!_spriteRenderer) _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    return _spriteRenderer;
}

void Health::SetHealth(int value) {
    _health = value;
    if (auto* r = spriteRenderer()) {
        const float fraction = startHealth > 0 ? static_cast<float>(_health) / static_cast<float>(startHealth) : 0.0f;
        r->material()->SetFloat(property, fraction);
        // With a start health of 10, a value of 4 gives fraction 0.4 and a visible bar; 10 and 0
        // both hide it.
        r->SetEnabled(_health >= 1 && _health < startHealth);
    }
    if (onValueChanged) onValueChanged(_health);
}

void Health::LoadHealth(int Health) {
    // Must be set first, because SetHealth divides by it.
    startHealth = Health;
    SetHealth(Health);
}

void Health::OnDisable() {
    if (HealthManager::instance) HealthManager::instance->Remove(this);
}

}  // namespace Tamsel
