#include "game/Wobbet/TemplateRef.h"

#include <map>

namespace Wobbet {

namespace {
std::map<std::string, engine::Prefab>& Table() {
    static std::map<std::string, engine::Prefab> table;
    return table;
}
}  // namespace

engine::Prefab TemplateRef::get() const { return Templates::Find(name); }

void Templates::Register(const engine::Prefab& prefab) { Table()[prefab.name()] = prefab; }

engine::Prefab Templates::Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? engine::Prefab() : it->second;
}

bool Templates::Has(const std::string& name) { return Table().count(name) != 0; }

std::vector<std::string> Templates::names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Table()) out.push_back(k);
    return out;
}

}  // namespace Wobbet
