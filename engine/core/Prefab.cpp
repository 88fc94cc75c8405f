/*
 * Builds object trees from templates and keeps a registry of templates by name. Both Instantiate
 * overloads reject an empty template, open a construction scope, make the root and then run the
 * builder on it. Awake and OnEnable wait until the outermost scope closes.
 */
#include "engine/core/Prefab.h"

#include <map>

#include "engine/core/Engine.h"

namespace engine {

const std::string& Prefab::name() const {
    // Static, so the reference returned for an empty template stays valid after the call.
    static const std::string empty;
    return impl_ ? impl_->name : empty;
}

namespace {
std::map<std::string, Prefab>& Registry() {
    static std::map<std::string, Prefab> r;
    return r;
}
}  // namespace

void Prefab::Register(const Prefab& prefab) {
    // Registering a name again replaces the earlier template; copies made before keep the old one
    // alive through their shared pointer.
    if (prefab.valid()) Registry()[prefab.name()] = prefab;
}

Prefab Prefab::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? Prefab() : it->second;
}

std::vector<std::string> Prefab::RegisteredNames() {
    std::vector<std::string> out;
    for (auto& [name, p] : Registry()) out.push_back(name);
    return out;
}

void Prefab::Build(GameObject& root) const {
    if (impl_ && impl_->build) impl_->build(root);
}

GameObject* Prefab::CreateRoot(Transform* parent) const {
    if (impl_ && impl_->root) return impl_->root(impl_->name, parent);
    return GameObject::Create(name(), parent);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab.valid()) throw NullReference("Instantiate of an empty template");
    ConstructionScope scope;
    GameObject* root = prefab.CreateRoot(parent);
    prefab.Build(*root);
    return root;
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!prefab.valid()) throw NullReference("Instantiate of an empty template");
    ConstructionScope scope;
    GameObject* root = prefab.CreateRoot(parent);
    prefab.Build(*root);
    // Placed after the builder, so it overrides a pose set there, and before the scope ends, so
    // Awake sees the final pose.
    root->transform()->SetPositionAndRotation(position, rotation);
    return root;
}

ConstructionScope::ConstructionScope() { Engine::current().BeginConstruction(); }
ConstructionScope::~ConstructionScope() { Engine::current().EndConstruction(); }

}  // namespace engine
