#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class RectTransform;

/// Inner margins of a layout group, canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

/// Arranges the active children of its RectTransform (those without LayoutElement::ignoreLayout).
/// Arranged children are anchored to the group's upper-left corner and placed every frame, so
/// their own anchors and positions are overwritten, as with any driven layout.
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    /// Where the children sit in the group when they do not fill it (default UpperLeft).
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Places the children now (the canvas system calls it every frame, parents first).
    virtual void Arrange() = 0;

protected:
    void OnAttached() override;
    void OnDetached() override;
    struct Child {
        RectTransform* rt;
        Vector2 preferred;
    };
    /// The children taking part, with their preferred sizes.
    std::vector<Child> LayoutChildren() const;
    /// Anchors a child to the group's upper-left corner and puts its rect at (left, top) from that
    /// corner (y grows downwards) with size `size`.
    static void Place(RectTransform* child, float left, float top, Vector2 size);
    /// 0, 0.5 or 1 for the alignment's left/centre/right and upper/middle/lower.
    float alignX() const;
    float alignY() const;
};

}  // namespace engine
