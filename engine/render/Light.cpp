/*
 * Lights add themselves to the render system when attached and leave it on detach; the main light
 * is the first active one in that system's list.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace engine {

Light* Light::main() {
    auto* rs = RenderSystem::Find();
    if (!rs) return nullptr;
    for (Light* l : rs->lights()) {
        if (l->isActiveAndEnabled()) return l;
    }
    return nullptr;
}

void Light::OnAttached() { RenderSystem::Get().Register(this); }
void Light::OnDetached() {
    if (auto* rs = RenderSystem::Find()) rs->Unregister(this);
}

}  // namespace engine
