#pragma once
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

/// The state of one tween, shared by its Tween handles and the TweenSystem. Game code uses Tween.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    /// What a tween drives: reads the start value, writes a value at an eased position.
    class Channel {
    public:
        virtual ~Channel() = default;
        /// False once the target is gone; the tween then ends silently.
        virtual bool Alive() const = 0;
        /// Reads the start value; a relative tween's end is then start + its value.
        virtual void Capture(bool relative) = 0;
        /// Writes the value at position `p` (0 = start, 1 = end; eases may overshoot).
        virtual void Apply(float p) = 0;
        /// The object tweened, if any (for Tween::KillTweensOf).
        virtual const Object* target() const { return nullptr; }
    };

    explicit TweenCore(std::unique_ptr<Channel> channel, float duration);

    // Settings (see Tween for their meaning).
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::function<float(float)> customEase;
    bool unscaled = false;
    bool relative = false;
    std::shared_ptr<LifeToken> link;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    /// Advances by `dt` seconds of its clock and writes the value. Returns whether it goes on.
    bool Step(double dt);
    void Kill(bool complete);
    void Complete();
    void Restart(bool includeDelay, bool fromHere);
    void Rewind();
    void Play();
    void Pause() { paused_ = true; }

    bool Alive() const;
    bool killed() const { return killed_; }
    bool complete() const { return complete_; }
    bool paused() const { return paused_; }
    bool started() const { return started_; }
    double elapsed() const { return elapsed_; }
    /// Whole cycles finished so far.
    int completedLoops() const;
    const Object* target() const { return channel_ && channel_->Alive() ? channel_->target() : nullptr; }

    /// Set by the TweenSystem while the core is in its list.
    bool registered = false;

private:
    float Eased(float t) const;
    /// Position at `t` seconds after the delay; sets `finished` once every loop has played.
    float PositionAt(double t, bool& finished) const;
    void EnsureRegistered();
    void Finish();
    /// From now on time counts: the first step advances only by the time since this moment.
    void MarkStart();

    std::unique_ptr<Channel> channel_;
    double elapsed_ = 0.0;
    // The engine's scaled and real time when the tween was made, restarted or resumed; the next
    // step counts from there, so a tween made during a frame does not move in that frame.
    double sinceScaled_ = 0.0, sinceReal_ = 0.0;
    bool counting_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool paused_ = false;
};

}  // namespace engine
