#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

/// Something attached to a scene object. Owned by its object.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Creation order across the run (components and objects share one counter).
    std::uint64_t creationOrder() const { return GetInstanceID(); }

protected:
    Component() = default;
    /// Called once right after the component is attached, before any lifecycle hook; engine
    /// components use it to register with their systems.
    virtual void OnAttached() {}
    /// Called when the object's activeInHierarchy or the component's own enabled flag changes.
    virtual void OnActiveChanged(bool /*activeAndEnabled*/) {}
    /// Called just before the component is freed (after OnDestroy), engine components unregister here.
    virtual void OnDetached() {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
};

}  // namespace engine
