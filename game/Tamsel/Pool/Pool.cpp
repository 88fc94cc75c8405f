/*
 * Fills pools of inactive objects from the settings rows and hands them out by key. Initialization
 * makes one list per row and maps the row's key to its index, which the rows and the lists share;
 * lookups turn the enum value into that key text. Taking an object scans the list for one whose
 * own active flag is off and grows the pool when there is none. Pooled objects survive scene
 * loads, but a reference can still be empty and is tested before use.
 */
#include "game/Tamsel/Pool/Pool.h"

#include "engine/core/Prefab.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Tamsel/Pool/PoolEvent.h"

namespace Tamsel {

std::string PoolListName(PoolList key) {
    switch (key) {
        case PoolList::AttackImpact: return "AttackImpact";
        case PoolList::PropsImpact: return "PropsImpact";
        case PoolList::Sparks: return "Sparks";
    }
    // A value without a case above uses its decimal digits as the key.
    return std::to_string(static_cast<int>(key));
}

std::string PoolInfo::Title() const {
    if (key.empty()) return "";
    std::string k = Audio::GetKey(key), out;
    for (size_t i = 0; i < k.size(); ++i) {
        out += k[i];
        // A space goes only between a lower-case and an upper-case letter: "AttackImpact" becomes
        // "Attack Impact", but "UICoin" stays whole.
        if (i + 1 < k.size() && k[i] >= 'a' && k[i] <= 'z' && k[i + 1] >= 'A' && k[i + 1] <= 'Z') out += ' ';
    }
    return out;
}

bool PoolInfo::AutoSetName(const engine::Prefab& src) {
    // A key that is already set is kept; the prefab's name only fills an empty one.
    if (key.empty() && src.valid()) key = Pool::GetKey(src.name());
    return true;
}

std::string Pool::GetKey(const std::string& input) { return Audio::GetKey(input); }

void Pool::OnLoaded() {
    engine::FieldCheck check(*this);
    for (size_t i = 0; i < initData.size(); ++i)
        check.Range("initData[" + std::to_string(i) + "].poolAmount", initData[i].poolAmount, 0, kMaxPoolAmount);
}

void Pool::OnInitialized() {
    ScriptableSingleton<Pool>::OnInitialized();
    for (size_t i = 0; i < initData.size(); ++i) {
        const PoolInfo& row = initData[i];
        // The map holds one index per key, so a second row with the same key could never be
        // reached.
        if (!poolHolder.emplace(row.key, i).second)
            throw std::runtime_error("Pool: the key '" + row.key + "' is used by two rows");
        // Added even when the amount is 0, so that list i always belongs to row i.
        poolList.emplace_back();
        for (int n = 0; n < row.poolAmount; ++n) {
            engine::GameObject* go = engine::Instantiate(row.source);
            go->AddComponent<PoolEvent>();
            go->SetActive(false);
            poolList[i].emplace_back(go);
            engine::Object::DontDestroyOnLoad(go);
        }
    }
}

std::vector<engine::Ref<engine::GameObject>>& Pool::Objects(PoolList key) {
    Pool* pool = instance();
    if (!pool) throw std::runtime_error("Pool: the settings asset 'Pool' is missing");
    auto it = pool->poolHolder.find(PoolListName(key));
    if (it == pool->poolHolder.end()) throw std::out_of_range("Pool: no pool with the key '" + PoolListName(key) + "'");
    return pool->poolList[it->second];
}

engine::GameObject* Pool::Take(PoolList key, bool active) {
    auto& objects = Objects(key);
    for (auto& ref : objects) {
        engine::GameObject* go = ref;
        // Tests the object's own flag, so one hidden only by an inactive parent still counts as in
        // use.
        if (go && !go->activeSelf()) {
            go->SetActive(active);
            return go;
        }
    }
    Pool* pool = instance();
    // The lookup can't fail here, since Objects has already found the same key.
    const PoolInfo& row = pool->initData[pool->poolHolder.at(PoolListName(key))];
    engine::GameObject* go = engine::Instantiate(row.source);
    objects.emplace_back(go);
    engine::Object::DontDestroyOnLoad(go);
    return go;
}

bool Pool::Has(PoolList key) {
    Pool* pool = instance();
    // A missing settings asset gives false, where Objects would throw.
    return pool && pool->poolHolder.count(PoolListName(key)) > 0;
}

void Pool::DisableAll() {
    Pool* pool = instance();
    if (!pool) return;
    for (auto& objects : pool->poolList)
        for (auto& ref : objects)
            if (ref) ref->SetActive(false);
}

}  // namespace Tamsel
