#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;
class Collider2D;

/// A component with an enabled flag and the lifecycle hooks the frame loop drives.
///
/// Order: Awake when created on an active object (or when the object first becomes active);
/// OnEnable whenever it becomes active and enabled; Start once before its first frame hook;
/// FixedUpdate per physics step; Update per frame; LateUpdate after all Updates;
/// OnDisable when it stops being active and enabled; OnDestroy before it is freed.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled, on an object that is active in the hierarchy, and not being torn down.
    bool isActiveAndEnabled() const { return enabledState_; }

    /// Starts a timed routine owned by this behaviour. It runs at once up to its first wait.
    /// A routine ends when this behaviour is destroyed or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame loop's hooks. A behaviour whose hook is Behaviour's own (empty) one leaves that
    // hook's dispatch list after its first call; an override is called every time.
    virtual void FixedUpdate() { emptyHooks_ |= kEmptyFixedUpdate; }
    virtual void Update() { emptyHooks_ |= kEmptyUpdate; }
    virtual void LateUpdate() { emptyHooks_ |= kEmptyLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Contact and trigger hooks: likewise, the physics world stops building the argument of a
    // hook that every behaviour of both objects has shown to be Behaviour's own.
    virtual void OnTriggerEnter(Collider* /*other*/) { emptyHooks_ |= kEmptyTriggerEnter; }
    virtual void OnTriggerStay(Collider* /*other*/) { emptyHooks_ |= kEmptyTriggerStay; }
    virtual void OnTriggerExit(Collider* /*other*/) { emptyHooks_ |= kEmptyTriggerExit; }
    virtual void OnCollisionEnter(const Collision& /*c*/) { emptyHooks_ |= kEmptyCollisionEnter; }
    virtual void OnCollisionStay(const Collision& /*c*/) { emptyHooks_ |= kEmptyCollisionStay; }
    virtual void OnCollisionExit(const Collision& /*c*/) { emptyHooks_ |= kEmptyCollisionExit; }
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnJointBreak(float /*force*/) {}
    virtual void OnDrawGizmos() {}

private:
    friend class Engine;
    friend class HookAccess;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    std::size_t engineIndex_ = 0;
    static constexpr unsigned kEmptyFixedUpdate = 1, kEmptyUpdate = 2, kEmptyLateUpdate = 4;
    static constexpr unsigned kEmptyTriggerEnter = 8, kEmptyTriggerStay = 16, kEmptyTriggerExit = 32;
    static constexpr unsigned kEmptyCollisionEnter = 64, kEmptyCollisionStay = 128, kEmptyCollisionExit = 256;
    unsigned emptyHooks_ = 0;  // hooks found to be Behaviour's own empty ones
};

/// Lets engine modules (physics, UI) call the protected hooks of behaviours.
class HookAccess {
public:
    static void TriggerEnter(Behaviour* b, Collider* c);
    static void TriggerStay(Behaviour* b, Collider* c);
    static void TriggerExit(Behaviour* b, Collider* c);
    static void CollisionEnter(Behaviour* b, const Collision& c);
    static void CollisionStay(Behaviour* b, const Collision& c);
    static void CollisionExit(Behaviour* b, const Collision& c);
    static void TriggerEnter2D(Behaviour* b, Collider2D* c);
    static void JointBreak(Behaviour* b, float force);
    static void DrawGizmos(Behaviour* b);
    /// Whether hooks may reach the behaviour: started, active and enabled.
    static bool Live(const Behaviour* b) { return b && b->started_ && b->enabledState_ && !b->destroying_; }
    /// The contact and trigger hooks, as bits of EmptyHooks.
    static constexpr unsigned kTriggerEnter = Behaviour::kEmptyTriggerEnter;
    static constexpr unsigned kTriggerStay = Behaviour::kEmptyTriggerStay;
    static constexpr unsigned kTriggerExit = Behaviour::kEmptyTriggerExit;
    static constexpr unsigned kCollisionEnter = Behaviour::kEmptyCollisionEnter;
    static constexpr unsigned kCollisionStay = Behaviour::kEmptyCollisionStay;
    static constexpr unsigned kCollisionExit = Behaviour::kEmptyCollisionExit;
    static constexpr unsigned kContactHooks =
        kTriggerEnter | kTriggerStay | kTriggerExit | kCollisionEnter | kCollisionStay | kCollisionExit;
    /// The hooks the behaviour was found to leave as Behaviour's own empty ones (after a first
    /// call of each): calling them again does nothing.
    static unsigned EmptyHooks(const Behaviour* b) { return b->emptyHooks_; }
};

}  // namespace engine
