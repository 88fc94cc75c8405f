#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Position, rotation and scale of a scene object, relative to its parent.
/// Every write stamps the transform, so that systems holding copies of the pose (physics bodies)
/// can tell that game code moved it or one of its ancestors.
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    /// Local Euler angles in degrees, each read back in [0, 360).
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    /// position() and rotation() in one walk up the hierarchy.
    void GetPositionAndRotation(Vector3& p, Quaternion& q) const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    /// Product of the local scales up the hierarchy (exact for uniform scales).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    /// Turns the transform so that its forward is `f` (a zero vector keeps the heading).
    void SetForward(Vector3 f);

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return rotation() * Vector3::Scale(lossyScale(), v); }
    void Translate(Vector3 d, bool worldSpace = false);
    void Rotate(Vector3 euler, bool worldSpace = false);
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
    void SetParent(Transform* p, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    /// Finds a direct child by name, or a path "a/b/c" of names.
    Transform* Find(const std::string& path) const;
    /// Depth-first search of all descendants for a name.
    Transform* FindDeep(const std::string& name) const;
    bool IsChildOf(const Transform* p) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    /// Stamp of the latest write to this transform or any of its ancestors.
    std::uint64_t hierarchyStamp() const;
    std::uint64_t ownStamp() const { return stamp_; }
    static std::uint64_t currentStamp() { return s_stamp; }

    /// The transforms written since the list was last cleared, each once, in first-write order
    /// (a destroyed one reads as null). A system mirroring poses (physics) looks only at these and
    /// their descendants instead of every transform it holds.
    static const std::vector<Transform*>& written() { return s_written; }
    /// Changes whenever the list is cleared (by a reader, or because it grew past its bound): a
    /// reader that last saw another generation has missed writes and must look at everything.
    static std::uint64_t writtenGeneration() { return s_writtenGeneration; }
    /// Changes whenever a transform is re-parented or moved among its siblings.
    static std::uint64_t hierarchyGeneration() { return s_hierarchyGeneration; }
    /// World position, rotation and scale in one walk up the hierarchy (position() and the
    /// point transforms use it; kept between writes).
    void WorldPose(Vector3& pos, Quaternion& rot, Vector3& scale) const;
    /// Empties the list (a new generation).
    static void ClearWritten();
    /// Drops the entries from index `n` on, keeping the generation: for a system's own writes,
    /// which it already knows about.
    static void ForgetWrittenFrom(std::size_t n);

protected:
    void Touch() {
        stamp_ = ++s_stamp;
        if (writtenSlot_ == 0) Record();
        OnTransformChanged();
    }
    /// Subclasses (rect transforms) react to writes here.
    virtual void OnTransformChanged() {}
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class Engine;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    void Record();
    std::uint64_t stamp_ = 0;
    std::size_t writtenSlot_ = 0;  // 1 + index in s_written, 0 when not listed
    // WorldPose's last answer, good while no write at or above this transform came after
    // poseStamp_ and no transform was re-parented or cut loose since (poseGeneration_).
    mutable Vector3 worldPosition_, worldScale_;
    mutable Quaternion worldRotation_;
    mutable std::uint64_t poseStamp_ = 0;
    mutable std::uint64_t poseGeneration_ = ~std::uint64_t{0};
    static inline std::uint64_t s_poseGeneration = 0;
    static inline std::uint64_t s_stamp = 0;
    static inline std::vector<Transform*> s_written;
    static inline std::uint64_t s_writtenGeneration = 0;
    static inline std::uint64_t s_hierarchyGeneration = 0;
};

}  // namespace engine
