#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

/// Fades and locks a whole UI subtree: its alpha multiplies every graphic below it, and it can
/// make buttons below it non-interactable or let pointer events pass through.
class CanvasGroup : public Behaviour {
public:
    /// Multiplies the alpha of every graphic below (0..1, default 1).
    float alpha = 1.0f;
    /// When false, buttons below are not interactable (default true).
    bool interactable = true;
    /// When false, graphics below catch no pointer events or ray casts (default true).
    bool blocksRaycasts = true;
    /// When set, groups above this one have no effect below it (default false).
    bool ignoreParentGroups = false;

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace engine
