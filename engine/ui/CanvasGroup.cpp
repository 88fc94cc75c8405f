/*
 * Enters the group in its object's canvas system node while it is attached.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/CanvasSystem.h"

namespace engine {

void CanvasGroup::OnAttached() { CanvasSystem::Get().AddPart(this); }
void CanvasGroup::OnDetached() {
    if (auto* cs = CanvasSystem::Find()) cs->RemovePart(this);
}

}  // namespace engine
