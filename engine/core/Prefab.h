#pragma once
#include <functional>
#include <memory>
#include <string>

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
    Prefab() = default;
    Prefab(std::string name, Builder build)
        : impl_(std::make_shared<Impl>(Impl{std::move(name), std::move(build)})) {}
    const std::string& name() const;
    bool valid() const { return impl_ != nullptr; }
    explicit operator bool() const { return valid(); }
    void Build(GameObject& root) const;

private:
    struct Impl {
        std::string name;
        Builder build;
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
