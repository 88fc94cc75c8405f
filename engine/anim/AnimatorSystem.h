#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Animator;

/// Steps every live animator once a frame in the animation phase (creation order) and keeps the
/// table of operations that clip events call (see AnimationEvents). Created on first use.
class AnimatorSystem : public EngineSystem {
public:
    /// The current engine's animation system (created if missing).
    static AnimatorSystem& Get();

    void OnAnimate(float dt) override;
    void OnSceneLoaded(Scene& scene) override;

    void Register(Animator* a);
    void Unregister(Animator* a);

    /// Adds an operation that clip events of animators on `object` call by `name`. The entry
    /// lives as long as `owner`.
    void Expose(GameObject* object, Behaviour* owner, std::string name, std::function<void()> op);
    /// Removes every operation `owner` exposed.
    void Withdraw(Behaviour* owner);
    /// Runs every live operation exposed on `object` under `name`, in the order exposed; returns
    /// how many ran. An operation that throws is logged and the rest still run.
    int Dispatch(GameObject* object, const std::string& name);

    const std::vector<Animator*>& animators() const { return animators_; }

private:
    struct Receiver {
        std::string name;
        Behaviour* owner = nullptr;
        std::shared_ptr<LifeToken> life;
        std::function<void()> op;
    };
    void Prune();

    std::vector<Animator*> animators_;
    std::unordered_map<std::uint64_t, std::vector<Receiver>> receivers_;
};

}  // namespace engine
