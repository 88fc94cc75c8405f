#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics2DWorld;

/// How a 2D body moves: pushed by forces and gravity, moved only by its velocity, or fixed.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// How a force or torque is applied: over the next step (Force) or at once (Impulse).
enum class ForceMode2D { Force, Impulse };

/// Axes a 2D body may not move or turn along (bit flags).
enum class RigidbodyConstraints2D : unsigned {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = 3,
    FreezeAll = 7,
};
inline RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
inline bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

/// A 2D rigid body in the xy plane. Its pose is its transform's world position (x, y) and rotation
/// about z; the body writes both back after every physics step, and a write to the transform (or
/// an ancestor) by game code moves the body at the next step, keeping its velocities.
///
/// Colliders (CircleCollider2D, BoxCollider2D) on this object and on children without a body of
/// their own make its shape. Units follow the world: lengths in world units (the spinner's canvas
/// uses pixels), mass in kg, angles in degrees at this interface.
///
/// Limits of the solver: a body turns at most 90 degrees and moves at most 2 units per physics
/// step (4500 degrees/s and 100 units/s at the default 50 Hz); faster bodies are held to that.
class Rigidbody2D : public Behaviour {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D t);

    /// Mass in kg (default 1, > 0). Colliders give the shape of the mass distribution.
    float mass() const { return mass_; }
    void SetMass(float m);
    /// Rotational inertia about the centre of mass in kg·unit². Derived from the colliders and
    /// the mass unless set explicitly; a body without colliders counts as a disc of radius 1.
    float inertia() const;
    void SetInertia(float i);
    /// Back to the inertia derived from the colliders.
    void ResetInertia();

    /// Linear damping (default 0, >= 0).
    float drag() const { return drag_; }
    void SetDrag(float d);
    /// Angular damping (default 0.05, >= 0). Each step of length h scales the angular velocity by
    /// 1 / (1 + h × angularDrag).
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    /// Multiplier of the world's gravity for this body (default 1).
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    RigidbodyConstraints2D constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D c);
    /// Whether the body may fall asleep when at rest (default true). A force, torque or velocity
    /// write wakes it.
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void SetSleepingAllowed(bool on);

    /// Linear velocity in units per second.
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    /// Angular velocity in degrees per second (positive is counter-clockwise).
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Position of the body origin (its transform's world x, y).
    Vector2 position() const;
    void SetPosition(Vector2 p);
    /// Rotation about z in degrees, not wrapped (a body that turned twice reads 720).
    float rotation() const;
    void SetRotation(float degrees);

    /// Adds a force at the centre of mass: with Force it acts over the next step, with Impulse
    /// (units kg·unit/s) it changes the velocity at once. Ignored unless the body is dynamic.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Adds a torque (kg·unit²/s² per radian): with Force it acts over the next step
    /// (Δω = torque / inertia × step), with Impulse it changes the angular velocity at once by
    /// torque / inertia radians per second. Ignored unless the body is dynamic.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    void WakeUp();

    /// Internal: the library body while active.
    b2Body* body() const { return body_; }

protected:
    void OnAttached() override;
    void OnActiveChanged(bool on) override;
    void OnDetached() override;

private:
    friend class Physics2DWorld;
    friend class Collider2D;
    void CreateBody();
    void DestroyBody();
    void UpdateMass();
    void PullTransform();
    void PushTransform();

    Physics2DWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    float mass_ = 1.0f;
    float inertia_ = 0.0f;
    bool inertiaSet_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    bool sleepingAllowed_ = true;
    bool massDirty_ = true;
    Vector2 pendingVelocity_{0, 0};
    float pendingAngularVelocity_ = 0;  // rad/s
    // Pose last exchanged with the transform, to tell our own writes from game code's.
    std::uint64_t syncedStamp_ = 0;
    float syncedX_ = 0, syncedY_ = 0, syncedAngle_ = 0;
    // Pose before the step, for the frozen axes.
    float preX_ = 0, preY_ = 0;
};

}  // namespace engine
