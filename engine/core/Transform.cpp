/*
 * Stores each pose relative to the parent and derives world poses by walking up the hierarchy.
 * World-space setters convert through the parent into local values and then call Touch, which
 * stamps the transform, lists it as written and notifies subclasses. WorldPose caches its result
 * and checks it against those stamps, so a write to a local field that skips Touch would leave
 * stale poses below it.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// A zero scale has no inverse; returning 0 keeps the collapsed axis finite instead of spreading
// infinity or NaN.
float SafeDiv(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}
}  // namespace

// The cache check tries the cheap test first: an unchanged global stamp means no transform at all
// was written. Otherwise it looks for the newest stamp on the way up. With a pose cached at stamp
// 10, a write to an unrelated transform makes the global stamp 11, but this chain still shows at
// most 10, so the cache holds.
void Transform::WorldPose(Vector3& pos, Quaternion& rot, Vector3& scale) const {
    // Kept until this transform or one above it is written (or the hierarchy changes): limbs of
    // one body and the queries after a step ask for the same poses again and again. The same
    // arithmetic either way, so the answers are the same to the bit.
    if (poseGeneration_ == s_poseGeneration && (poseStamp_ == s_stamp || hierarchyStamp() <= poseStamp_)) {
        pos = worldPosition_;
        rot = worldRotation_;
        scale = worldScale_;
        return;
    }
    if (!parent_) {
        pos = localPosition_;
        rot = localRotation_;
        scale = localScale_;
    } else {
        Vector3 pp, ps;
        Quaternion pr;
        parent_->WorldPose(pp, pr, ps);
        // Scale applies first, then rotation, then the offset: under an unrotated parent at
        // (10,0,0) with scale 2, local (1,0,0) lands at (12,0,0).
        pos = pp + pr * Vector3::Scale(ps, localPosition_);
        rot = pr * localRotation_;
        scale = Vector3::Scale(ps, localScale_);
    }
    worldPosition_ = pos;
    worldRotation_ = rot;
    worldScale_ = scale;
    poseStamp_ = s_stamp;
    poseGeneration_ = s_poseGeneration;
}

Transform::~Transform() {
    // The slot is nulled rather than erased, because erasing would shift the later entries and
    // break the index each of them stores.
    if (writtenSlot_ != 0) s_written[writtenSlot_ - 1] = nullptr;
}

void Transform::Record() {
    // Bounded: past this many (a scene nobody reads the list in), start a new generation.
    constexpr std::size_t kMaxWritten = 1u << 14;
    // Clearing also raises the generation, which is how a reader learns that entries were lost.
    if (s_written.size() >= kMaxWritten) ClearWritten();
    s_written.push_back(this);
    // Read after the push, so it is the index plus one and 0 stays free to mean "not listed".
    writtenSlot_ = s_written.size();
}

void Transform::ClearWritten() {
    ForgetWrittenFrom(0);
    ++s_writtenGeneration;
}

void Transform::ForgetWrittenFrom(std::size_t n) {
    // Resetting the slot lets the next write list the transform again; entries nulled by the
    // destructor are skipped.
    for (std::size_t i = n; i < s_written.size(); ++i)
        if (s_written[i]) s_written[i]->writtenSlot_ = 0;
    if (n < s_written.size()) s_written.resize(n);
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::position() const {
    Vector3 p, s;
    Quaternion r;
    WorldPose(p, r, s);
    return p;
}

void Transform::GetPositionAndRotation(Vector3& p, Quaternion& q) const {
    Vector3 s;
    WorldPose(p, q, s);
}

Quaternion Transform::rotation() const {
    Quaternion r = localRotation_;
    // Each ancestor multiplies from the left, so the root's rotation acts last.
    for (const Transform* t = parent_; t; t = t->parent_) r = t->localRotation_ * r;
    return r;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(t->localScale_, s);
    return s;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(Quaternion q) {
    // Solves parent * local = q for the local rotation.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    Touch();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = (Quaternion::Inverse(parent_->rotation()) * q).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.normalized();
    }
    Touch();
}

void Transform::SetForward(Vector3 f) {
    // Rejects directions shorter than about 1e-6 as well as non-finite ones, since neither gives a
    // heading.
    if (!f.isFinite() || f.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(f, Vector3::up(), rotation()));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 wp, ws;
    Quaternion wr;
    WorldPose(wp, wr, ws);
    return wp + wr * Vector3::Scale(ws, p);
}

// Undoes TransformPoint in reverse order: offset, rotation, scale. For a parent at (10,0,0) with
// scale 2, (12,0,0) comes back as (1,0,0).
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 wp, ws;
    Quaternion wr;
    WorldPose(wp, wr, ws);
    Vector3 l = Quaternion::Inverse(wr) * (p - wp);
    return {SafeDiv(l.x, ws.x), SafeDiv(l.y, ws.y), SafeDiv(l.z, ws.z)};
}

void Transform::Translate(Vector3 d, bool worldSpace) {
    // A local-space move is rotated but not scaled, so its length is in world units whatever the
    // scale.
    SetPosition(position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::Rotate(Vector3 euler, bool worldSpace) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the left turns about the world axes, on the right about the transform's own
    // axes.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 d = worldPoint - position();
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up, rotation()));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Vector3 wp, ws;
    Quaternion wr;
    WorldPose(wp, wr, ws);
    return Matrix4x4::TRS(wp, wr, ws);
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    // The walk starts at the new parent itself, so parenting to oneself is refused too. A cycle
    // would make every loop over parent_ run forever.
    for (Transform* a = p; a; a = a->parent_)
        if (a == this) {
            Debug::LogError("cannot parent '" + name() + "' under its own descendant");
            return;
        }
    // These must be read before parent_ changes, while the old chain still defines the world pose.
    Vector3 wp = position(), ws = lossyScale();
    Quaternion wr = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    ++s_hierarchyGeneration;
    // Makes all cached world poses stale at once, whatever their stamps.
    ++s_poseGeneration;
    // Detaching to no parent skips this block, so the object keeps its scene.
    if (p) {
        p->children_.push_back(this);
        // The object joins its new parent's scene, with its whole subtree.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->scene_ = p->gameObject()->scene();
            for (Transform* c : t->children_) stack.push_back(c);
        }
    }
    // World scale 1 under a parent of scale 2 becomes local scale 0.5. Without the flag the local
    // values stay and the world pose follows the new parent.
    if (worldPositionStays) {
        localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
        localRotation_ = (p ? Quaternion::Inverse(p->rotation()) * wr : wr).normalized();
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        localScale_ = {SafeDiv(ws.x, ps.x), SafeDiv(ws.y, ps.y), SafeDiv(ws.z, ps.z)};
    }
    // Stamped before the hook, so code running in OnParentChanged reads the new pose.
    Touch();
    OnParentChanged();
    gameObject()->RefreshHierarchyActive();
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    // Takes one name per pass and stops at the first that is missing. The <= lets a trailing slash
    // count as an empty last name, so "a/" matches only a child of "a" with an empty name. Among
    // siblings of equal name just the first is followed.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// Searches a child's whole subtree before its next sibling, and does not test this transform's own
// name.
Transform* Transform::FindDeep(const std::string& n) const {
    for (Transform* c : children_) {
        if (c->gameObject()->name == n) return c;
        if (Transform* t = c->FindDeep(n)) return t;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* p) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index refers to the list without this transform: with
    // children A, B, C, moving A to 2 gives B, C, A.
    i = std::clamp(i, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + i, this);
    ++s_hierarchyGeneration;  // the order of the children is part of the hierarchy
    Touch();
}

std::uint64_t Transform::hierarchyStamp() const {
    std::uint64_t s = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) s = std::max(s, t->stamp_);
    return s;
}

}  // namespace engine
