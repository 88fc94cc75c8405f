#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace Tamsel {

/// A small world-space health bar: a sprite whose material float `property` receives the fill
/// fraction. It shows only while its owner is damaged but alive (1 <= health < startHealth).
/// A bar loaded with a start health of 0 or less has no meaningful fraction: it receives 0 and
/// stays hidden.
class Health : public engine::Behaviour {
public:
    std::string property = "_Horizontal";
    int startHealth = 0;
    std::function<void(int)> onValueChanged;

    engine::SpriteRenderer* spriteRenderer();
    int health() const { return _health; }
    void SetHealth(int value);
    void LoadHealth(int Health);

protected:
    void OnDisable() override;

private:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    int _health = 0;
};

}  // namespace Tamsel
