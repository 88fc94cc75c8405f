#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"
#include "game/Tamsel/Core/Singleton.h"
#include "game/Tamsel/Health/Health.h"

namespace Tamsel {

/// Creates health bars from a template under any transform and can hold them all at one world
/// rotation. A bar's world size equals the template's own scale whatever its owner's scale.
class HealthManager : public Singleton<HealthManager> {
public:
    engine::Prefab Source;
    engine::Vector3 position;
    bool lockRotation = false;
    engine::Vector3 rotationConstraint;
    std::vector<engine::Ref<Health>> Healths;

    Health* CreateHealth(int Health, engine::Vector3 offset, engine::Transform* handler);
    Health* CreateHealth(int Health, engine::Vector3 offset, engine::Quaternion rotation, engine::Transform* handler);
    void Remove(Health* health);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Quaternion euler;
};

}  // namespace Tamsel
