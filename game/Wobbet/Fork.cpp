#include "game/Wobbet/Fork.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

namespace {
/// Every Fork from construction to destruction (never freed itself: Forks may outlive statics).
std::vector<Fork*>& Registry() {
    static auto* all = new std::vector<Fork*>();
    return *all;
}
}  // namespace

Fork::Fork() {
    Registry().push_back(this);
}

Fork::~Fork() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Fork::Start() {
    auto* sphere = GetComponent<engine::SphereCollider>();
    radius_ = sphere ? sphere->radius() : 0.0f;
}

void Fork::CollidersOnForks(std::vector<engine::Collider*>& out) {
    out.clear();
    const auto& all = Registry();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Fork* f = all[i];
        engine::GameObject* go = f->gameObject();
        if (!go || !f->alive()) continue;
        // An object with two Forks is listed once: by the first of them.
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j) seen = all[j]->gameObject() == go && all[j]->alive();
        if (seen) continue;
        const auto& mine = f->Colliders();
        out.insert(out.end(), mine.begin(), mine.end());
    }
}

const std::vector<engine::Collider*>& Fork::Colliders() const {
    // Components are only appended or removed and instance ids only grow, so the count and the
    // last component's id change whenever the set of components does.
    const auto& comps = gameObject()->components();
    const std::size_t count = comps.size();
    const std::uint64_t last = count ? comps.back()->GetInstanceID() : 0;
    if (count != seenCount_ || last != seenLast_) {
        seenCount_ = count;
        seenLast_ = last;
        colliders_.clear();
        for (const auto& comp : comps)
            if (auto* col = dynamic_cast<engine::Collider*>(comp.get())) colliders_.push_back(col);
    }
    return colliders_;
}
