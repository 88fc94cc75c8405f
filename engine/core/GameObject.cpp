/*
 * Creates scene objects, hangs components on them, searches them by name or tag and spreads active
 * changes down the tree. Allocate registers an object with the engine, then AttachTransform gives
 * it its transform, which makes that the first entry of components_. The engine is told of each
 * attachment and each change of the effective active state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace engine {

GameObject::~GameObject() {
    // Components go before the transform they hang from.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

GameObject* GameObject::Allocate(std::string n) {
    // The engine owns every object; it hands back a raw pointer valid until destruction.
    auto* go = new GameObject();
    go->name = std::move(n);
    Engine& e = Engine::current();
    go->scene_ = e.sceneForNewObjects();
    e.OnObjectCreated(go);
    return go;
}

void GameObject::AttachTransform(std::unique_ptr<Transform> t, Transform* parent) {
    Engine::current().OnComponentAttaching(t.get());
    // A remembered "none of that type" would otherwise hide the new component from GetComponent.
    ForgetLookups();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
    if (parent) transform_->SetParent(parent, false);
    RefreshHierarchyActive();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Engine::current().OnComponentAttaching(c.get());
    ForgetLookups();
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Runs once the component has its owner and is in the list, so OnAttached can already reach
    // its siblings.
    raw->OnAttached();
    Engine::current().OnComponentAdded(raw);
}

// Scans in engine order and gives null when nothing fits. The null test is needed because
// destroyed objects leave empty slots until the engine compacts its list.
GameObject* GameObject::Find(const std::string& n) {
    for (GameObject* go : Engine::current().allObjects())
        if (go && go->alive() && !go->destroyQueued_ && go->activeInHierarchy() && go->name == n) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
    std::vector<GameObject*> out;
    for (GameObject* go : Engine::current().allObjects())
        if (go && go->alive() && go->activeInHierarchy() && go->tag == t) out.push_back(go);
    return out;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // Flags set while a scene or template is being built are part of building it, not changes.
    if (!Engine::current().constructing()) Trace::Emit("active", Json{{"object", name}, {"value", value}});
    RefreshHierarchyActive();
}

void GameObject::RefreshHierarchyActive() {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    // An object counts as active only if its own flag and its parent's effective state are both
    // true. If the result is unchanged, the walk stops here: a child switched off itself shields
    // its subtree from a parent's change.
    bool now = activeSelf_ && (p ? p->gameObject()->activeInHierarchy() : true);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine::current().OnHierarchyActiveChanged(this);
    if (!transform_) return;
    auto children = transform_->children();  // hooks may re-parent
    for (Transform* ch : children) ch->gameObject()->RefreshHierarchyActive();
}

}  // namespace engine
