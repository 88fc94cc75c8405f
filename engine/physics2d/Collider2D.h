#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Physics2DWorld;
class Rigidbody2D;
class ShapeFrame;
class Transform;

/// A 2D collision shape. It joins the nearest active Rigidbody2D on its object or a parent;
/// without one it is a static collider. A trigger detects overlaps (OnTriggerEnter2D on the
/// behaviours of both objects) and does not collide.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    /// Centre of the shape in the object's local space (scaled by the transform).
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 o);
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    /// Friction coefficient (default 0.4) and restitution (default 0).
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    /// The body this collider belongs to, or null when static.
    Rigidbody2D* attachedRigidbody() const { return attached_; }

protected:
    Collider2D() = default;
    void OnAttached() override;
    void OnActiveChanged(bool on) override;
    void OnDetached() override;
    /// Adds the shape to `body`; `frame` maps points of this object's local space into the body's.
    virtual b2Fixture* CreateFixture(b2Body* body, const ShapeFrame& frame, float density) = 0;
    /// Marks the shape for a rebuild before the next step or mass read (size or offset changed).
    void MarkDirty();

private:
    friend class Physics2DWorld;
    friend class Rigidbody2D;
    void Rebuild();
    void Release();
    Rigidbody2D* FindBody() const;
    std::uint64_t ShapeStamp() const;

    Physics2DWorld* world_ = nullptr;
    Rigidbody2D* attached_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a rigid body
    b2Fixture* fixture_ = nullptr;
    Vector2 offset_{0, 0};
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    bool dirty_ = true;
    std::uint64_t shapeStamp_ = 0;
    Vector3 shapeScale_{1, 1, 1};
    std::uint64_t ownStamp_ = 0;  // pose of the own static body
};

/// Maps points of a collider's local space into the frame of the body it joins (internal).
class ShapeFrame {
public:
    ShapeFrame(const Transform& collider, const Transform& body);
    /// A point of the collider's local space (before scale), in the body's 2D frame.
    Vector2 Point(Vector3 local) const;
    /// The collider's lossy scale.
    Vector3 scale() const { return scale_; }

private:
    const Transform& collider_;
    Vector2 bodyPos_;
    float cos_ = 1, sin_ = 0;
    Vector3 scale_;
};

}  // namespace engine
