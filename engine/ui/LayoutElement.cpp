/*
 * Registers layout elements with the canvas system on attach and removes them on detach.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/CanvasSystem.h"

namespace engine {

void LayoutElement::OnAttached() { CanvasSystem::Get().AddPart(this); }
void LayoutElement::OnDetached() {
    if (auto* cs = CanvasSystem::Find()) cs->RemovePart(this);
}

}  // namespace engine
