#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/JointLimits.h"
#include "engine/physics/JointSpring.h"
#include "engine/core/Component.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
class WorldImpl;
struct JointState;
}

/// Joins the Rigidbody on its object (added when missing) to `connectedBody`, or to a fixed point
/// of the world when there is none, letting them turn about one axis only.
///
/// The angle is 0 in the pose the joint was created in and grows as this body turns about `axis`
/// (right-hand rule) relative to the connected one. Anchors are in each body object's local space
/// before scale, so a scale change of either object moves the joint point with the scaled
/// geometry and keeps the authored anchors. The two joined bodies do not collide with each other
/// unless enableCollision is set. It acts while its object is active.
class HingeJoint : public Component {
public:
    HingeJoint();
    ~HingeJoint() override;

    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    /// Joint point in this object's local space (default zero).
    Vector3 anchor() const { return anchor_; }
    /// With autoConfigureConnectedAnchor on, changing the anchor also re-derives the connected
    /// anchor from the current poses.
    void SetAnchor(Vector3 a);
    /// Joint point in the connected body's local space (world space without a connected body).
    /// With autoConfigureConnectedAnchor on (the default) it is derived from the anchor and the
    /// poses when the joint is created.
    Vector3 connectedAnchor() const;
    void SetConnectedAnchor(Vector3 a);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    /// Hinge axis in this object's local space (default (1, 0, 0); normalised when used).
    Vector3 axis() const { return axis_; }
    void SetAxis(Vector3 a);

    bool useSpring() const { return useSpring_; }
    void SetUseSpring(bool on);
    JointSpring spring() const { return spring_; }
    /// Takes effect at once (a new target wakes both bodies).
    void SetSpring(const JointSpring& s);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    JointLimits limits() const { return limits_; }
    void SetLimits(const JointLimits& l);
    /// Kept for content: the solver treats every joint the same whatever this says (default on).
    bool enablePreprocessing() const { return enablePreprocessing_; }
    void SetEnablePreprocessing(bool on) { enablePreprocessing_ = on; }
    /// Whether the two joined bodies collide with each other (default off).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    /// Current hinge angle in degrees, (-180, 180].
    float angle() const;
    /// Angular speed about the axis in degrees/s (this body relative to the connected one).
    float velocity() const;

protected:
    void OnAttached() override;
    void OnActiveChanged(bool on) override;
    void OnDetached() override;

private:
    friend class physics_detail::WorldImpl;
    void Changed(bool rebuild);

    physics_detail::JointState* state_ = nullptr;
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 connectedAnchor_;
    bool connectedAnchorKnown_ = false;
    bool autoConfigure_ = true;
    Vector3 axis_{1, 0, 0};
    bool useSpring_ = false;
    JointSpring spring_;
    bool useLimits_ = false;
    JointLimits limits_;
    bool enablePreprocessing_ = true;
    bool enableCollision_ = false;
};

}  // namespace engine
