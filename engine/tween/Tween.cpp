/*
 * Turns the public tween calls into running tween cores. A factory wraps a getter and setter in a
 * typed channel, gives it to a new TweenCore and registers that with the tween system, returning a
 * handle that shares the core. Setters and playback calls on the handle forward to the core and do
 * nothing on an empty handle. The channel reads the start value when the core captures it and
 * writes a mix of start and end at each position.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

// Positions are not clamped here, since overshooting eases go past the end: from 1 to 2 at
// position 1.1 gives 2.1.
float Mix(float a, float b, float p) { return a + (b - a) * p; }
Vector3 Mix(Vector3 a, Vector3 b, float p) { return Vector3::LerpUnclamped(a, b, p); }
Color Mix(Color a, Color b, float p) {
    return {Mix(a.r, b.r, p), Mix(a.g, b.g, p), Mix(a.b, b.b, p), Mix(a.a, b.a, p)};
}
Quaternion Mix(Quaternion a, Quaternion b, float p) { return Quaternion::SlerpUnclamped(a, b, p); }

float Offset(float a, float by) { return a + by; }
Vector3 Offset(Vector3 a, Vector3 by) { return a + by; }
Color Offset(Color a, Color by) { return a + by; }
// Rotations combine by multiplication with the start on the left; swapping the operands would in
// general give another rotation.
Quaternion Offset(Quaternion a, Quaternion by) { return a * by; }

/// Drives a value of type V through a getter and a setter.
template <class V>
class ValueChannel : public TweenCore::Channel {
public:
    // hasTarget_ reads the member target_, which is declared, and so initialised, before it; the
    // parameter has been moved from by then.
    ValueChannel(std::function<V()> get, std::function<void(V)> set, V end, Ref<Object> target)
        : get_(std::move(get)), set_(std::move(set)), end_(end), target_(std::move(target)),
          hasTarget_(target_.assigned()) {}
    // Remembering whether a target was given tells a tween that never had one, which may run on,
    // from one whose target is destroyed.
    bool Alive() const override { return get_ && set_ && (!hasTarget_ || target_.get() != nullptr); }
    // Keeps the given end apart from the resolved one, so a new capture offsets from the new
    // start: with a relative end of 3, starting at 2 aims for 5, and a later capture at 5 aims for
    // 8.
    void Capture(bool relative) override {
        start_ = get_();
        to_ = relative ? Offset(start_, end_) : end_;
    }
    void Apply(float p) override { set_(Mix(start_, to_, p)); }
    const Object* target() const override { return target_.get(); }

private:
    std::function<V()> get_;
    std::function<void(V)> set_;
    V end_, start_{}, to_{};
    Ref<Object> target_;
    bool hasTarget_;
};

// NaN, infinite, zero and negative durations all become 0, which PositionAt treats as finished at
// once unless the tween loops forever.
float SafeDuration(float d) { return std::isfinite(d) && d > 0.0f ? d : 0.0f; }

// Takes the factory as a function pointer because Tween::Make is private: Tween's own members can
// name it, this free function cannot.
template <class V>
Tween MakeValue(std::function<V()> get, std::function<void(V)> set, V end, float duration, Transform* target,
                Tween (*make)(std::shared_ptr<TweenCore>)) {
    auto channel = std::make_unique<ValueChannel<V>>(std::move(get), std::move(set), end, Ref<Object>(target));
    return make(std::make_shared<TweenCore>(std::move(channel), SafeDuration(duration)));
}

}  // namespace

Tween Tween::Make(std::shared_ptr<TweenCore> core) {
    // Registered before the move on the next line, which leaves `core` empty.
    TweenSystem::Get().Add(core);
    return Tween(std::move(core));
}

Tween Tween::Scale(Transform* target, float endScale, float duration) {
    return Scale(target, Vector3(endScale, endScale, endScale), duration);
}

Tween Tween::Scale(Transform* target, Vector3 endScale, float duration) {
    // A null target gives an empty handle, so chained settings are still harmless to call.
    if (!target) return {};
    // The lambdas hold a Ref rather than the raw pointer, and the core checks that the target is
    // alive before it captures or applies a value.
    Ref<Transform> t(target);
    return MakeValue<Vector3>([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, endScale,
                              duration, target, &Tween::Make);
}

Tween Tween::Move(Transform* target, Vector3 endPosition, float duration) {
    if (!target) return {};
    Ref<Transform> t(target);
    return MakeValue<Vector3>([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, endPosition,
                              duration, target, &Tween::Make);
}

Tween Tween::LocalMove(Transform* target, Vector3 endPosition, float duration) {
    if (!target) return {};
    Ref<Transform> t(target);
    return MakeValue<Vector3>([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                              endPosition, duration, target, &Tween::Make);
}

Tween Tween::Rotate(Transform* target, Vector3 endEuler, float duration) {
    if (!target) return {};
    Ref<Transform> t(target);
    // The end angles become a quaternion once, here, so whole turns are lost: an end of 360
    // degrees is the same rotation as 0.
    return MakeValue<Quaternion>([t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); },
                                 Quaternion::Euler(endEuler), duration, target, &Tween::Make);
}

Tween Tween::LocalRotate(Transform* target, Vector3 endEuler, float duration) {
    if (!target) return {};
    Ref<Transform> t(target);
    return MakeValue<Quaternion>([t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); },
                                 Quaternion::Euler(endEuler), duration, target, &Tween::Make);
}

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    // With no target, KillTweensOf cannot find this tween; only a handle or a link can end it
    // early.
    return MakeValue<float>(std::move(getter), std::move(setter), end, duration, nullptr, &Tween::Make);
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return MakeValue<Vector3>(std::move(getter), std::move(setter), end, duration, nullptr, &Tween::Make);
}

Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return MakeValue<Color>(std::move(getter), std::move(setter), end, duration, nullptr, &Tween::Make);
}

int Tween::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    auto* engine = Engine::currentOrNull();
    // Looks the system up without creating it, as no system means no tweens to kill.
    auto* system = engine ? engine->GetSystem<TweenSystem>() : nullptr;
    if (!system) return 0;
    int n = 0;
    // Looping over a copy keeps the iteration valid when a completion callback adds a tween to the
    // system's list. Tweens added that way are not killed by this call.
    const auto list = system->tweens();  // completing may start other tweens
    for (const auto& core : list) {
        // Checked at each turn, because an earlier completion callback may have killed a later
        // entry; such an entry is not counted.
        if (core->killed() || core->target() != target) continue;
        core->Kill(complete);
        ++n;
    }
    return n;
}

int Tween::ActiveCount() {
    auto* engine = Engine::currentOrNull();
    auto* system = engine ? engine->GetSystem<TweenSystem>() : nullptr;
    if (!system) return 0;
    int n = 0;
    // Each condition chain is a bool and adds 0 or 1; a paused tween still counts.
    for (const auto& core : system->tweens()) n += !core->killed() && !core->complete() && core->Alive();
    return n;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        // Every negative count is stored as -1, meaning forever. A count of 0 is kept as it is and
        // PositionAt plays it once.
        core_->loops = loops < 0 ? -1 : loops;
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (core_) {
        core_->ease = ease;
        // A custom ease takes precedence in the core, so leaving one set would hide the shape
        // chosen here.
        core_->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> ease) {
    // An empty function removes the custom ease and brings the enum shape back.
    if (core_) core_->customEase = std::move(ease);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (core_) core_->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (core_) core_->relative = relative;
    return *this;
}

Tween& Tween::SetLink(const Object* owner) {
    // Keeps the owner's life token, not its pointer, so the check after the owner's destruction
    // does not touch the owner. A null owner removes the link.
    if (core_) core_->link = owner ? owner->lifeToken() : nullptr;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) core_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (core_) core_->onUpdate = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (core_) core_->Kill(complete);
}
void Tween::Restart(bool includeDelay, bool fromHere) {
    if (core_) core_->Restart(includeDelay, fromHere);
}
void Tween::Rewind() {
    if (core_) core_->Rewind();
}
void Tween::Complete() {
    if (core_) core_->Complete();
}
void Tween::Pause() {
    if (core_) core_->Pause();
}
void Tween::Play() {
    if (core_) core_->Play();
}
// True during the delay and while paused too; IsPlaying leaves out the paused case.
bool Tween::IsActive() const { return core_ && !core_->killed() && !core_->complete() && core_->Alive(); }
bool Tween::IsPlaying() const { return IsActive() && !core_->paused(); }
bool Tween::IsComplete() const { return core_ && core_->complete(); }
int Tween::CompletedLoops() const { return core_ ? core_->completedLoops() : 0; }

}  // namespace engine
