#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

/// A template: a named builder that fills a fresh root object with components and children.
/// Instantiate runs it inside a construction scope, so Awake and OnEnable of everything it adds
/// run once the whole tree is built and its fields are set.
class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;
    /// Makes the root object of a copy (name, parent); UI templates give their root a rect
    /// transform this way (`GameObject::Create<RectTransform>`). Null: a plain transform.
    using RootFactory = GameObject* (*)(std::string name, Transform* parent);
    Prefab() = default;
    Prefab(std::string name, Builder build, RootFactory root = nullptr)
        : impl_(std::make_shared<Impl>(Impl{std::move(name), std::move(build), root})) {}
    const std::string& name() const;
    /// Creates the root object of a copy, named after the template, under `parent`.
    GameObject* CreateRoot(Transform* parent) const;
    bool valid() const { return impl_ != nullptr; }
    explicit operator bool() const { return valid(); }
    void Build(GameObject& root) const;

    /// Named templates that data files (settings assets, levels) refer to by name.
    static void Register(const Prefab& prefab);
    /// The registered template of that name, or an empty Prefab.
    static Prefab Find(const std::string& name);
    static std::vector<std::string> RegisteredNames();

private:
    struct Impl {
        std::string name;
        Builder build;
        RootFactory root = nullptr;
    };
    std::shared_ptr<Impl> impl_;
};

/// Builds a copy of `prefab` (named after it), optionally under `parent`.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
/// Builds a copy and returns its root's component of type T (nullptr when it has none).
template <class T>
T* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

/// While alive, components added anywhere get their Awake/OnEnable only when the outermost scope ends.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Instantiate(const Prefab& prefab, Transform* parent) {
    GameObject* go = Instantiate(prefab, parent);
    return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace engine
