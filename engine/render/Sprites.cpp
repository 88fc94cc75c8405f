/*
 * Keeps a process-wide table of sprites by name beside a list of the names in registration order.
 * Both live in one function-local static and must change together, since Find() reads the table
 * and Names() the list.
 */
#include "engine/render/Sprites.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {
struct Registry {
    std::unordered_map<std::string, std::shared_ptr<Sprite>> byName;
    std::vector<std::string> order;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

void Sprites::Register(std::shared_ptr<Sprite> sprite) {
    if (!sprite || sprite->name.empty()) return;
    auto& r = registry();
    // Replacing an existing name keeps its old place in the order, so it is listed once.
    auto [it, inserted] = r.byName.insert_or_assign(sprite->name, sprite);
    if (inserted) r.order.push_back(it->first);
}

std::shared_ptr<Sprite> Sprites::Find(const std::string& name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

bool Sprites::Remove(const std::string& name) {
    auto& r = registry();
    if (!r.byName.erase(name)) return false;
    r.order.erase(std::remove(r.order.begin(), r.order.end(), name), r.order.end());
    return true;
}

std::vector<std::string> Sprites::Names() { return registry().order; }

void Sprites::Clear() {
    registry().byName.clear();
    registry().order.clear();
}

}  // namespace engine
