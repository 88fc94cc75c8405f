#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

/// A tween set up on an object in a scene (an impact pop, a pulsing label): its fields say what
/// to tween; it builds the tween at its start hook and plays it at once when `autoPlay` is set.
/// With `restartOnEnable` it plays again from the start each time its object is re-activated.
/// Destroying the component kills its tween.
class TweenAnimation : public Behaviour {
public:
    enum class Kind { Scale, Move, LocalMove, Rotate, LocalRotate };

    Kind kind = Kind::Scale;
    /// The transform to tween; empty = this object's.
    Ref<Transform> target;
    /// End scale, position or Euler angles (degrees); with `relative`, the change from the start.
    Vector3 endValue{1, 1, 1};
    bool relative = false;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    /// Cycles (-1 = forever).
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;
    bool restartOnEnable = false;
    /// Counts real time (runs while the time scale is 0).
    bool ignoreTimeScale = false;

    void Play();
    void Pause();
    /// Plays again from the start (see Tween::Restart); builds the tween first if needed.
    void Restart(bool fromHere = false);
    void Rewind();
    void Complete();
    void Kill();
    /// The tween, built on first need.
    Tween& tween();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Build();
    Tween tween_;
    bool built_ = false;
};

}  // namespace engine
