/*
 * Keeps a rectangle defined by anchors, pivot, size delta and anchored position in step with the
 * plain transform's local position. Setters change the anchor data, then SyncLocal pushes the
 * result into the local position and SyncChildren passes it down. In the other direction,
 * OnTransformChanged converts an outside move back into an anchored position. Sizes are not stored
 * but computed on demand from the parent's rect.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

Rect RectTransform::ParentRect(const Transform* t) {
    if (!t) return {};
    if (auto* rp = dynamic_cast<const RectTransform*>(t->parent())) return rp->rect();
    return {};
}

// Caches the cast of the parent, redone only when the parent pointer changes, because size and
// position queries ask for it repeatedly.
RectTransform* RectTransform::RectParent() const {
    if (parent() != cachedParent_) {
        cachedParent_ = parent();
        rectParent_ = dynamic_cast<RectTransform*>(parent());
    }
    return rectParent_;
}

// The anchor span takes a share of the parent and the delta is added: parent width 400, anchors
// 0.25 to 0.75 and delta 10 give 210. Without a RectTransform parent the size is just the delta.
Vector2 RectTransform::size() const {
    RectTransform* rp = RectParent();
    Rect pr = rp ? rp->rect() : Rect();
    return Vector2::Scale(pr.size(), anchorMax_ - anchorMin_) + sizeDelta_;
}

// The origin is the pivot, so a width of 100 with pivot 0.5 runs from -50 to 50.
Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The point, in the parent's local space, that anchoredPosition is measured from: the pivot's
// fraction of the way between the anchors. In a 400 wide parent with a centred pivot, both anchors
// at 0 give x = -200.
Vector2 RectTransform::AnchorReference() const {
    RectTransform* rp = RectParent();
    Rect pr = rp ? rp->rect() : Rect();
    Vector2 a = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return Vector2(pr.x, pr.y) + Vector2::Scale(pr.size(), a);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    Matrix4x4 m = localToWorldMatrix();
    for (auto& p : c) p = m.MultiplyPoint3x4(p);
    return c;
}

void RectTransform::SetAnchorMin(Vector2 a) {
    if (a.x == anchorMin_.x && a.y == anchorMin_.y) return;
    anchorMin_ = a;
    SyncLocal();
    SyncChildren();
}

void RectTransform::SetAnchorMax(Vector2 a) {
    if (a.x == anchorMax_.x && a.y == anchorMax_.y) return;
    anchorMax_ = a;
    SyncLocal();
    SyncChildren();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min.x == anchorMin_.x && min.y == anchorMin_.y && max.x == anchorMax_.x && max.y == anchorMax_.y) return;
    anchorMin_ = min;
    anchorMax_ = max;
    SyncLocal();
    SyncChildren();
}

void RectTransform::SetPivot(Vector2 p) {
    if (p.x == pivot_.x && p.y == pivot_.y) return;
    pivot_ = p;
    SyncLocal();
    SyncChildren();
}

// Children are placed relative to this rect's size and pivot, which a move leaves alone, so they
// need no sync.
void RectTransform::SetAnchoredPosition(Vector2 p) {
    anchoredPosition_ = p;
    SyncLocal();
}

// The local position is that of the pivot, which resizing does not move, so only the children are
// synced.
void RectTransform::SetSizeDelta(Vector2 s) {
    if (s.x == sizeDelta_.x && s.y == sizeDelta_.y) return;
    sizeDelta_ = s;
    SyncChildren();
}

// Moves the lower-left offset while the upper-right one stays put, so that one is read before
// anything changes. With max 100, o 20 and pivot 0.5, the delta becomes 80 and the position 60.
void RectTransform::SetOffsetMin(Vector2 o) {
    Vector2 max = offsetMax();
    sizeDelta_ = max - o;
    anchoredPosition_ = o + Vector2::Scale(sizeDelta_, pivot_);
    SyncLocal();
    SyncChildren();
}

void RectTransform::SetOffsetMax(Vector2 o) {
    Vector2 min = offsetMin();
    sizeDelta_ = o - min;
    anchoredPosition_ = min + Vector2::Scale(sizeDelta_, pivot_);
    SyncLocal();
    SyncChildren();
}

// Writes the fields directly so that the subtree is synced once, not after each change.
void RectTransform::Stretch() {
    anchorMin_ = Vector2::zero();
    anchorMax_ = Vector2::one();
    sizeDelta_ = Vector2::zero();
    anchoredPosition_ = Vector2::zero();
    SyncLocal();
    SyncChildren();
}

void RectTransform::SyncLocal() {
    Vector2 ref = AnchorReference();
    Vector3 local = localPosition();
    Vector3 want(ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z);
    // Recorded even when nothing moves, as OnTransformChanged compares against it to recognise
    // outside moves.
    syncedLocal_ = want;
    if (want.x == local.x && want.y == local.y) return;
    // Stops OnTransformChanged from treating this write as a move by game code and rewriting the
    // anchored position.
    syncing_ = true;
    SetLocalPosition(want);
    syncing_ = false;
}

void RectTransform::SyncChildren() {
    for (Transform* c : children()) {
        auto* rc = dynamic_cast<RectTransform*>(c);
        if (!rc) continue;
        rc->SyncLocal();
        // A child's own rect follows this one only when its anchors span an area or a line.
        if (rc->anchorMin_.x != rc->anchorMax_.x || rc->anchorMin_.y != rc->anchorMax_.y) rc->SyncChildren();
    }
}

void RectTransform::OnTransformChanged() {
    if (syncing_) return;
    Vector3 local = localPosition();
    // With x and y unchanged, only depth, rotation or scale can have changed, so the anchored
    // position still holds.
    if (local.x == syncedLocal_.x && local.y == syncedLocal_.y) {
        syncedLocal_.z = local.z;
        return;
    }
    // Game code moved the element: keep the new place, expressed against the anchors.
    Vector2 ref = AnchorReference();
    // The inverse of SyncLocal: a later sync with the same parent rect lands on this place again.
    anchoredPosition_ = Vector2(local.x - ref.x, local.y - ref.y);
    syncedLocal_ = local;
}

void RectTransform::OnParentChanged() {
    // Parented without keeping the world pose (creation under a parent, prefabs): the anchored
    // position is the intent, so the local position follows the new parent's rect. When the
    // world pose was kept, OnTransformChanged already re-expressed it against the anchors.
    SyncLocal();
    // With spread anchors the new parent also changes this rect's size, which moves the children.
    SyncChildren();
}

}  // namespace engine
