#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/Tamsel/Core/ScriptableSingleton.h"
#include "game/Tamsel/Pool/PoolInfo.h"
#include "game/Tamsel/Pool/PoolList.h"

namespace Tamsel {

/// Pools of pre-created objects, described by the Pool settings asset and filled by the first
/// PoolManager. A pooled object is free while its own active flag is off.
class Pool : public ScriptableSingleton<Pool> {
public:
    std::vector<PoolInfo> initData;

    template <class V>
    void VisitFields(V& v) {
        v.Field("initData", initData);
    }

    void OnInitialized() override;
    /// Range checks: every pool's amount within 0..kMaxPoolAmount.
    void OnLoaded() override;
    /// Most copies a pool creates at start.
    static constexpr int kMaxPoolAmount = 10000;

    /// A free object of the pool set to `active`, or a new copy when all are in use.
    template <class T>
    static T* GetPool(PoolList key, bool active) {
        engine::GameObject* go = Take(key, active);
        return Component<T>(go);
    }
    template <class T>
    static T* GetPool(PoolList key, engine::Vector3 position, engine::Quaternion rotation) {
        T* c = GetPool<T>(key, true);
        engine::Component* comp = c;
        comp->transform()->SetPositionAndRotation(position, rotation);
        return c;
    }
    static engine::Transform* GetPool(PoolList key, engine::Vector3 position, engine::Quaternion rotation) {
        return GetPool<engine::Transform>(key, position, rotation);
    }
    /// Deactivates up to `amount` objects from the front of the pool; an active object for which
    /// `exclude` is true stays and does not use up the amount.
    template <class T>
    static void CollectPool(PoolList key, int amount, const std::function<bool(T*)>& exclude = {}) {
        auto& pool = Objects(key);
        size_t limit = std::min(static_cast<size_t>(std::max(amount, 0)), pool.size());
        for (size_t p = 0; p < limit; ++p) {
            engine::GameObject* go = pool[p];
            if (!go || !go->activeSelf()) continue;
            T* c = Component<T>(go);
            if (exclude && exclude(c)) {
                limit = std::min(limit + 1, pool.size());
            } else {
                go->SetActive(false);
            }
        }
    }
    /// Whether the Pool asset has a pool for this key.
    static bool Has(PoolList key);
    /// Makes every pooled object that still exists free.
    static void DisableAll();
    /// An identifier-safe key from a display name (same rule as the audio keys).
    static std::string GetKey(const std::string& input);

private:
    static engine::GameObject* Take(PoolList key, bool active);
    static std::vector<engine::Ref<engine::GameObject>>& Objects(PoolList key);
    template <class T>
    static T* Component(engine::GameObject* go) {
        T* c = go->GetComponent<T>();
        if (!c) throw std::runtime_error("pooled object '" + go->name + "' lacks the requested component");
        return c;
    }

    std::map<std::string, size_t> poolHolder;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> poolList;
};

}  // namespace Tamsel
