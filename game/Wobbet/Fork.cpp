#include "game/Wobbet/Fork.h"

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"

void Fork::Start() {
    auto* sphere = GetComponent<engine::SphereCollider>();
    radius_ = sphere ? sphere->radius() : 0.0f;
}
