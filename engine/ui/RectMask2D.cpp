/*
 * Registers the mask with the canvas system on attach, removes it on detach.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/CanvasSystem.h"

namespace engine {

void RectMask2D::OnAttached() { CanvasSystem::Get().AddPart(this); }
void RectMask2D::OnDetached() {
    if (auto* cs = CanvasSystem::Find()) cs->RemovePart(this);
}

}  // namespace engine
