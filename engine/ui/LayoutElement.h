#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

/// Tells a layout group how to treat this child.
class LayoutElement : public Behaviour {
public:
    /// The group leaves this child where it is (default false).
    bool ignoreLayout = false;
    /// Preferred size in canvas units; negative means "use the current size" (default -1).
    float preferredWidth = -1;
    float preferredHeight = -1;

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace engine
