/*
 * Passes Prefab a root factory that creates the object with a RectTransform from the start, in
 * place of a plain Transform.
 */
#include "engine/ui/UIPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
GameObject* CreateRectRoot(std::string name, Transform* parent) {
    return GameObject::Create<RectTransform>(std::move(name), parent);
}
}  // namespace

Prefab UIPrefab(std::string name, Prefab::Builder build) {
    return Prefab(std::move(name), std::move(build), &CreateRectRoot);
}

}  // namespace engine
