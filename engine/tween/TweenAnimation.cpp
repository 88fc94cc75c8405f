/*
 * Builds one tween from the component's fields and forwards playback calls to it. The tween is
 * made at Start or by an earlier call that needs it, and built_ keeps it to one build, so later
 * changes to the fields have no effect on it.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void TweenAnimation::Build() {
    built_ = true;
    // An assigned target that has since been destroyed gives null, hence an empty tween; it does
    // not fall back to this object's transform.
    Transform* t = target.assigned() ? target.get() : transform();
    switch (kind) {
        case Kind::Scale: tween_ = Tween::Scale(t, endValue, duration); break;
        case Kind::Move: tween_ = Tween::Move(t, endValue, duration); break;
        case Kind::LocalMove: tween_ = Tween::LocalMove(t, endValue, duration); break;
        case Kind::Rotate: tween_ = Tween::Rotate(t, endValue, duration); break;
        case Kind::LocalRotate: tween_ = Tween::LocalRotate(t, endValue, duration); break;
    }
    tween_.SetDelay(delay).SetEase(ease).SetLoops(loops, loopType).SetRelative(relative).SetUpdate(ignoreTimeScale);
    tween_.SetLink(this);
    // Pausing in the same call as the build stops the tween before its first step.
    if (!autoPlay) tween_.Pause();
}

Tween& TweenAnimation::tween() {
    if (!built_) Build();
    return tween_;
}

void TweenAnimation::Start() {
    if (!built_) Build();
}

void TweenAnimation::OnEnable() {
    // The first activation plays through Start; later ones restart when asked to.
    if (built_ && restartOnEnable) tween_.Restart();
}

// Uses the handle directly, since tween() would build a tween just to kill it.
void TweenAnimation::OnDestroy() { tween_.Kill(); }

void TweenAnimation::Play() { tween().Play(); }
void TweenAnimation::Pause() { tween().Pause(); }
void TweenAnimation::Restart(bool fromHere) { tween().Restart(true, fromHere); }
void TweenAnimation::Rewind() { tween().Rewind(); }
void TweenAnimation::Complete() { tween().Complete(); }
void TweenAnimation::Kill() { tween().Kill(); }

}  // namespace engine
