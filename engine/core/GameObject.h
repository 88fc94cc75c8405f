#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

/// A scene object: name, tag, layer, active flag, a transform and components. Owned by the engine
/// on behalf of its scene; hold it through Ref<GameObject>.
class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    /// Its behaviours, and those of every object under it, keep running while the game is
    /// paused (a pause menu); see Engine::SetGamePaused.
    bool runsWhilePaused = false;
    int layer = 0;

    /// Creates an object in the active scene (or under `parent`, in the parent's scene).
    /// `TransformT` lets UI objects carry a rect transform.
    template <class TransformT = Transform>
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr) {
        auto* go = Allocate(std::move(name));
        go->AttachTransform(std::make_unique<TransformT>(), parent);
        return go;
    }
    /// The first active object with this name, in creation order.
    static GameObject* Find(const std::string& name);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    /// Adds a component; its Awake and OnEnable run at once when the object is active, or when a
    /// prefab or scene under construction is complete.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // Answers, found or not, are remembered per type until the object's component list
        // changes (tests of many colliders' objects for a marker component are common); one
        // that has died since is looked up again.
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups_) {
            if (l.type != type) continue;
            if (!l.component) return nullptr;
            if (l.component->alive()) return static_cast<T*>(l.typed);
            break;
        }
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) {
                Remember(type, c.get(), const_cast<void*>(static_cast<const void*>(t)));
                return t;
            }
        }
        Remember(type, nullptr, nullptr);
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
        return out;
    }
    /// Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_->children())
            if (auto* t = ch->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->template GetComponent<T>()) return c;
        return nullptr;
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object; deactivation stops its behaviours' timed routines.
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    ~GameObject() override;

private:
    friend class Engine;
    friend class Transform;
    GameObject() = default;
    static GameObject* Allocate(std::string name);
    void AttachTransform(std::unique_ptr<Transform> t, Transform* parent);
    void Attach(std::unique_ptr<Component> c);
    void RefreshHierarchyActive();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
        for (Transform* ch : transform_->children()) ch->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    struct Lookup {
        const std::type_info* type;
        Component* component;  // null: none of that type
        void* typed;           // the component as that type
    };
    void Remember(const std::type_info* type, Component* c, void* typed) const {
        for (Lookup& l : lookups_)
            if (l.type == type) {
                l.component = c;
                l.typed = typed;
                return;
            }
        lookups_.push_back({type, c, typed});
    }
    /// The component list changed: nothing remembered holds.
    void ForgetLookups() const { lookups_.clear(); }

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    std::size_t objectIndex_ = 0;
};

// Component helpers that need GameObject.
inline Transform* Component::transform() const { return gameObject_->transform(); }
inline const std::string& Component::tag() const { return gameObject_->tag; }
inline bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }
inline const std::string& Component::name() const { return gameObject_->name; }
template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine
