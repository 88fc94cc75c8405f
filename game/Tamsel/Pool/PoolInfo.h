#pragma once
#include <string>

#include "engine/core/PrefabJson.h"

namespace Tamsel {

/// One row of the Pool asset: the pool's key, how many copies to create at start, the template.
struct PoolInfo {
    std::string key;
    int poolAmount = 10;
    engine::Prefab source;

    /// Row label: the key as words ("AttackImpact" -> "Attack Impact"); empty without a key.
    std::string Title() const;
    /// Row validation: an empty key takes the template's name as a key; always valid.
    bool AutoSetName(const engine::Prefab& src);

    template <class V>
    void VisitFields(V& v) {
        v.Field("key", key).Field("poolAmount", poolAmount).Field("source", source);
    }
};

}  // namespace Tamsel
