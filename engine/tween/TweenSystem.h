#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class TweenCore;

/// Steps every running tween once a frame, after the animators (the navigation-and-tweens phase),
/// in the order the tweens were made. Created on first use.
class TweenSystem : public EngineSystem {
public:
    static TweenSystem& Get();

    void OnAfterAnimate(float dt) override;

    void Add(std::shared_ptr<TweenCore> core);
    /// Running, paused or waiting tweens.
    std::size_t count() const { return tweens_.size(); }
    const std::vector<std::shared_ptr<TweenCore>>& tweens() const { return tweens_; }

private:
    std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace engine
