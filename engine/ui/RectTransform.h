#pragma once
#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"

namespace engine {

/// The transform of a UI element: a rectangle placed relative to its parent's rectangle by
/// anchors, a pivot, an anchored position and a size delta. Create UI objects with
/// `GameObject::Create<RectTransform>(name, parent)`.
///
/// The anchors are fractions (0..1) of the parent's rectangle; the element's size is the anchor
/// span of the parent's size plus `sizeDelta`; `anchoredPosition` is where the pivot sits
/// relative to the anchor point (the anchors blended by the pivot). The local position is kept in
/// step: writing the position (SetPosition, SetLocalPosition) moves the element and updates its
/// anchored position, so on a screen-space canvas game code can put an element at a screen point.
/// Units are the parent's local units (reference pixels on a scaled canvas).
class RectTransform : public Transform {
public:
    RectTransform() = default;

    /// Lower-left anchor, fractions of the parent's rect (default 0.5, 0.5).
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 a);
    /// Upper-right anchor (default 0.5, 0.5).
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 a);
    void SetAnchors(Vector2 min, Vector2 max);
    /// The point the element is positioned and rotated about, 0..1 of its rect (default centre).
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 p);
    /// Pivot relative to the anchor point (default 0, 0).
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 p);
    /// Size beyond the anchor span (default 100 x 100; with point anchors, the size itself).
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 s);
    /// Lower-left corner relative to the lower-left anchor.
    Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    void SetOffsetMin(Vector2 o);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 offsetMax() const { return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_); }
    void SetOffsetMax(Vector2 o);
    /// Fills the parent: anchors 0..1, zero offsets.
    void Stretch();

    /// The rect in local space: x, y the lower-left corner relative to the pivot.
    Rect rect() const;
    /// Width and height of rect().
    Vector2 size() const;
    /// The four corners in world space, lower-left, upper-left, upper-right, lower-right. On a
    /// screen-space canvas these are screen pixels.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// The four corners in this element's local space, same order.
    std::array<Vector3, 4> GetLocalCorners() const;

    /// The rect of a transform's parent in the parent's local space (zero for a plain transform).
    static Rect ParentRect(const Transform* t);

protected:
    void OnTransformChanged() override;
    void OnParentChanged() override;

private:
    /// The parent as a rect transform (null for a plain or no parent), cached per parent.
    RectTransform* RectParent() const;
    /// Re-derives the local position from the anchored position and the parent's rect.
    void SyncLocal();
    /// The rect changed: every rect child re-derives its local position.
    void SyncChildren();
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    Vector3 syncedLocal_;
    bool syncing_ = false;
    mutable const Transform* cachedParent_ = nullptr;
    mutable RectTransform* rectParent_ = nullptr;
};

}  // namespace engine
