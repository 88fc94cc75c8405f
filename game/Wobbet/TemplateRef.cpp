#include "game/Wobbet/TemplateRef.h"


namespace Wobbet {

engine::Prefab TemplateRef::get() const { return Templates::Find(name); }

// One table for every template named in data: the engine's.
void Templates::Register(const engine::Prefab& prefab) { engine::Prefab::Register(prefab); }

engine::Prefab Templates::Find(const std::string& name) { return engine::Prefab::Find(name); }

bool Templates::Has(const std::string& name) { return engine::Prefab::Find(name).valid(); }

std::vector<std::string> Templates::names() { return engine::Prefab::RegisteredNames(); }

}  // namespace Wobbet
