#pragma once
#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Object;
class Transform;
class TweenCore;

/// A handle to a tween: a value driven from its start to an end over a duration.
///
///     Tween::Scale(label, 1.1f, 0.4f).SetLoops(-1, LoopType::Yoyo);   // pulse 1 <-> 1.1 forever
///     Tween::Scale(podium, 1.0f, 0.5f).SetDelay(0.5f);                 // after 0.5 s, back to 1
///
/// - Tweens run in the navigation-and-tweens phase of the frame, on scaled time unless
///   SetUpdate(true). A tween counts from the frame it was made in, so settings given right after
///   creation apply from the start.
/// - The start value is read when the tween starts, after its delay (so a delayed tween carries
///   on from where an earlier one left the target). The default ease is Ease::OutQuad.
/// - A tween on a destroyed transform, or linked (SetLink) to a destroyed object, ends silently:
///   no further writes and no completion callback. A finished tween leaves the running list, but
///   its handles may Restart it; a killed one stays dead.
/// - Handles are cheap to copy; a default-constructed handle is empty and ignores every call.
class Tween {
public:
    Tween() = default;

    /// Local scale to (s, s, s) over `duration` seconds.
    static Tween Scale(Transform* target, float endScale, float duration);
    static Tween Scale(Transform* target, Vector3 endScale, float duration);
    /// World position.
    static Tween Move(Transform* target, Vector3 endPosition, float duration);
    static Tween LocalMove(Transform* target, Vector3 endPosition, float duration);
    /// World rotation to the Euler angles `endEuler` (degrees), along the shortest way.
    static Tween Rotate(Transform* target, Vector3 endEuler, float duration);
    static Tween LocalRotate(Transform* target, Vector3 endEuler, float duration);
    /// Any value through a getter and a setter (fades of an alpha, a volume, a colour). Link the
    /// tween to the object whose members the functions touch (SetLink) so it ends with it.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

    /// Kills every tween whose target is `target` (a transform); returns how many.
    static int KillTweensOf(const Object* target, bool complete = false);
    /// Running, paused or waiting tweens of the current engine.
    static int ActiveCount();

    /// Seconds (of the tween's clock) to wait before the first cycle. Default 0.
    Tween& SetDelay(float seconds);
    /// Number of cycles (default 1; -1 = forever) and how each cycle starts. Yoyo with an even
    /// count ends at the start value.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetEase(Ease ease);
    /// A custom ease: maps [0, 1] to the position (0 = start, 1 = end).
    Tween& SetEase(std::function<float(float)> ease);
    /// true: counts real time, running on while the time scale is 0. Default false.
    Tween& SetUpdate(bool unscaledTime);
    /// The end is start + the given value (re-read at every start from here).
    Tween& SetRelative(bool relative = true);
    /// Ends the tween silently when `owner` is destroyed.
    Tween& SetLink(const Object* owner);
    /// Called once all cycles have played (never for endless loops, nor when killed).
    Tween& OnComplete(std::function<void()> callback);
    /// Called after every write.
    Tween& OnUpdate(std::function<void()> callback);

    /// Stops for good; with `complete`, first jumps to the end and calls OnComplete.
    void Kill(bool complete = false);
    /// Plays again from the start value read at the first start (from the current value with
    /// `fromHere`), with its delay unless `includeDelay` is false. Works on finished tweens.
    void Restart(bool includeDelay = true, bool fromHere = false);
    /// Back to the start value, paused.
    void Rewind();
    /// Jumps to the end and calls OnComplete.
    void Complete();
    void Pause();
    void Play();

    /// Not killed, not finished and its target alive.
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;
    bool IsComplete() const;
    int CompletedLoops() const;
    explicit operator bool() const { return static_cast<bool>(core_); }

private:
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}
    static Tween Make(std::shared_ptr<TweenCore> core);
    std::shared_ptr<TweenCore> core_;
};

}  // namespace engine
