#pragma once
#include <functional>
#include <string>

namespace engine {

class Behaviour;
class GameObject;

/// How clip events reach game code. A behaviour exposes its parameterless operations by name,
/// usually in its creation hook:
///
///     void RagdollController::Awake() {
///         AnimationEvents::Expose(this, "AttackCallback", [this] { AttackCallback(); });
///     }
///
/// An event named "AttackCallback" in a clip played by an Animator on the same object then calls
/// it. Every operation exposed under the name on that object runs, in the order exposed; an event
/// with no receiver is ignored with one warning per animator and name. Entries end with their
/// owner (destroyed owners are skipped), so nothing needs withdrawing by hand.
class AnimationEvents {
public:
    /// Exposes `op` to animators on `owner`'s own object.
    static void Expose(Behaviour* owner, std::string name, std::function<void()> op);
    /// Exposes `op` to animators on `animatorObject` (for example a bone under the owner).
    static void ExposeOn(GameObject* animatorObject, Behaviour* owner, std::string name, std::function<void()> op);
    /// Removes every operation `owner` exposed.
    static void Withdraw(Behaviour* owner);
};

}  // namespace engine
