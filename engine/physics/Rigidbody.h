#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/core/Component.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

namespace physics_detail {
class WorldImpl;
struct BodyState;
}

/// A rigid body moved by the physics world. Its shape is the colliders on its object and on
/// children without a body of their own; without colliders it still falls and takes forces.
///
/// Poses are synced both ways: after each physics step the body writes its pose to its transform;
/// when game code writes the transform (or an ancestor's), the body moves there before the next
/// step or query, keeping its velocity. Units: metres, seconds, kilograms, radians for angular
/// velocity; angles of rotations in degrees as everywhere in the engine.
///
/// A body falls asleep after resting for a while; anything that drives it (a force, a velocity, a
/// move, a transform write, a joint spring target, the kinematic switch) wakes it and its island.
/// It has no enable switch: it takes part while its object is active.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Linear velocity in units/s (of the centre of mass).
    Vector3 velocity() const;
    /// Replaces the velocity; frozen axes stay at zero. Ignored while kinematic.
    void SetVelocity(Vector3 v);
    /// Angular velocity in radians/s, world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    /// Adds a force at the centre of mass. See ForceMode: Force and Acceleration last for the next
    /// physics step only; forces added outside a step accumulate into the next one.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point: the force at the centre of mass plus the torque it makes.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    /// Adds a torque (N·m for Force, world axes).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    /// Freeze flags, in world axes (default None).
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    /// A kinematic body is moved only by code (transform writes, MovePosition) and pushes dynamic
    /// bodies without being pushed. Switching keeps the pose; a body that turns dynamic starts at
    /// rest.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);

    /// Mass in kg (default 1, > 0).
    float mass() const { return mass_; }
    void SetMass(float m);
    /// Linear damping per second (default 0, >= 0): each step scales the velocity by
    /// max(0, 1 − drag × step).
    float drag() const { return drag_; }
    void SetDrag(float d);
    /// Angular damping per second (default 0.05, >= 0), applied the same way.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    /// Largest angular speed in radians/s (default 7); faster spins are slowed to it each step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w);
    /// Whether the world's gravity acts on the body (default true).
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);

    /// World position of the object's origin as the physics world has it.
    Vector3 position() const;
    /// Teleports the body; the transform follows after the next step.
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    /// Moves the body to a pose during the next step: a kinematic body sweeps there (pushing what
    /// it meets), a dynamic one is placed there.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);
    /// World position of the centre of mass.
    Vector3 worldCenterOfMass() const;

    /// Puts the body to sleep until something drives it (or its island wakes).
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnAttached() override;
    void OnActiveChanged(bool on) override;
    void OnDetached() override;

private:
    friend class physics_detail::WorldImpl;
    physics_detail::BodyState* state_ = nullptr;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
};

}  // namespace engine
