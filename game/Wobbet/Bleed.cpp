/*
 * Spawns the effect from a delayed callback, so the template is read when the delay ends; if it is
 * unset then, nothing appears.
 */
#include "game/Wobbet/Bleed.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "game/Tamsel/Core/Delegate.h"

void Bleed::CreateBlood() {
    Tamsel::Delegate::Schedule(this, 0.1f, [this] {
        if (!particle) return;
        engine::GameObject* go = engine::Instantiate(particle, transform());
        go->transform()->SetLocalPosition(engine::Vector3::zero());
        go->transform()->SetLocalRotation(engine::Quaternion::identity());
    });
}
