/*
 * Passes a behaviour's enable and coroutine requests to the current engine, and lets other modules
 * call its protected hooks. Each HookAccess call runs through Guarded, so a hook that throws a
 * std::exception is logged and its caller carries on.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the refresh, so the engine sees the new value when it looks at this behaviour.
    enabled_ = on;
    Engine::current().RefreshBehaviour(this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return Engine::current().StartRoutine(this, std::move(routine)); }
void Behaviour::StopCoroutine(const RoutineHandle& handle) { Engine::current().StopRoutine(handle); }
void Behaviour::StopAllCoroutines() { Engine::current().StopRoutines(this); }

namespace {
// Catches only exceptions derived from std::exception; any other type passes on to the caller. The
// hook name serves just the log message.
template <class F>
void Guarded(Behaviour* b, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(hook) + " of '" + b->name() + "' failed: " + e.what());
    }
}
}  // namespace

// The lambda may call a protected hook because Behaviour names HookAccess as a friend.
void HookAccess::TriggerEnter(Behaviour* b, Collider* c) { Guarded(b, "OnTriggerEnter", [&] { b->OnTriggerEnter(c); }); }
void HookAccess::TriggerStay(Behaviour* b, Collider* c) { Guarded(b, "OnTriggerStay", [&] { b->OnTriggerStay(c); }); }
void HookAccess::TriggerExit(Behaviour* b, Collider* c) { Guarded(b, "OnTriggerExit", [&] { b->OnTriggerExit(c); }); }
void HookAccess::CollisionEnter(Behaviour* b, const Collision& c) {
    Guarded(b, "OnCollisionEnter", [&] { b->OnCollisionEnter(c); });
}
void HookAccess::CollisionStay(Behaviour* b, const Collision& c) {
    Guarded(b, "OnCollisionStay", [&] { b->OnCollisionStay(c); });
}
void HookAccess::CollisionExit(Behaviour* b, const Collision& c) {
    Guarded(b, "OnCollisionExit", [&] { b->OnCollisionExit(c); });
}
void HookAccess::TriggerEnter2D(Behaviour* b, Collider2D* c) {
    Guarded(b, "OnTriggerEnter2D", [&] { b->OnTriggerEnter2D(c); });
}
void HookAccess::JointBreak(Behaviour* b, float force) { Guarded(b, "OnJointBreak", [&] { b->OnJointBreak(force); }); }
void HookAccess::DrawGizmos(Behaviour* b) { Guarded(b, "OnDrawGizmos", [&] { b->OnDrawGizmos(); }); }

}  // namespace engine
