/*
 * Holds the clock and state of one tween. Step adds frame time, waits out the delay, captures the
 * start value once, then converts elapsed time into an eased position for the channel. Finishing,
 * killing and restarting change the flags that Step reads, and its result says whether the tween
 * should go on running.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

TweenCore::TweenCore(std::unique_ptr<Channel> channel, float d) : duration(d), channel_(std::move(channel)) {
    MarkStart();
}

// Notes both clocks, as SetUpdate may choose either one later, and makes the next step measure
// from this moment.
void TweenCore::MarkStart() {
    const Engine& e = Engine::current();
    sinceScaled_ = e.scaledTime();
    sinceReal_ = e.realtime();
    counting_ = false;
}

bool TweenCore::Alive() const { return channel_ && channel_->Alive() && (!link || link->alive); }

float TweenCore::Eased(float t) const { return customEase ? customEase(t) : Easing::Evaluate(ease, t); }

// Divides time by duration to get a cycle and the place within it. With yoyo and a duration of
// 0.4, time 0.5 is 1.25 cycles: cycle 1 is odd and runs backward, so 0.25 becomes 0.75 before
// easing.
float TweenCore::PositionAt(double t, bool& finished) const {
    const int cycles = loops == 0 ? 1 : loops;  // 0 plays once; negative loops forever
    const bool yoyo = loopType == LoopType::Yoyo;
    finished = false;
    const double d = duration > 0.0f && std::isfinite(duration) ? duration : 0.0;
    // A zero duration counts as infinitely many cycles, so any finite loop count finishes at once.
    double c = d > 0.0 ? t / d : std::numeric_limits<double>::infinity();
    if (cycles > 0 && c >= cycles) {
        finished = true;
        return yoyo && cycles % 2 == 0 ? Eased(0.0f) : Eased(1.0f);
    }
    if (d <= 0.0) {  // endless zero-length loops hold the end value and never finish
        return Eased(1.0f);
    }
    const double whole = std::floor(c);
    const float local = static_cast<float>(c - whole);
    const bool forward = !yoyo || static_cast<long long>(whole) % 2 == 0;
    return Eased(forward ? local : 1.0f - local);
}

int TweenCore::completedLoops() const {
    if (!started_ || duration <= 0.0f) return complete_ ? std::max(1, loops) : 0;
    const double t = std::max(0.0, elapsed_ - delay);
    const int n = static_cast<int>(std::floor(t / duration));
    return loops > 0 ? std::min(n, loops) : n;
}

bool TweenCore::Step(double dt) {
    if (killed_ || complete_) return false;
    if (!Alive()) {
        // Marked as killed so that it stays dead, without a last write or a completion callback.
        killed_ = true;
        return false;
    }
    if (paused_) return true;
    if (!counting_) {
        const Engine& e = Engine::current();
        const double since = unscaled ? e.realtime() - sinceReal_ : e.scaledTime() - sinceScaled_;
        // The first step counts only the time since the start mark, at most one frame: 0.01 s
        // since the mark in a 0.016 s frame adds 0.01.
        dt = std::clamp(since, 0.0, dt);
        counting_ = true;
    }
    elapsed_ += dt;
    if (elapsed_ < delay) return true;
    if (!started_) {
        channel_->Capture(relative);
        started_ = true;
    }
    bool finished = false;
    channel_->Apply(PositionAt(elapsed_ - delay, finished));
    if (onUpdate) onUpdate();
    // onUpdate may have killed or completed the tween, so the flags are checked again to avoid
    // finishing twice.
    if (finished && !killed_ && !complete_) Finish();
    // Read after Finish, so a restart from the completion callback keeps the tween running.
    return !killed_ && !complete_;
}

void TweenCore::Finish() {
    // Set before the callback; setting it afterwards would undo a restart made there.
    complete_ = true;
    // The callback may restart this tween (or start others).
    if (onComplete) {
        // Keeps the core alive if the callback drops the last other reference to it.
        auto keep = shared_from_this();
        onComplete();
    }
}

void TweenCore::Complete() {
    if (killed_ || complete_ || !Alive()) return;
    if (!started_) {
        channel_->Capture(relative);
        started_ = true;
    }
    bool finished = false;
    const double total = loops > 0 ? static_cast<double>(duration) * loops : static_cast<double>(duration);
    elapsed_ = delay + total;
    float p = PositionAt(total, finished);
    // An endless tween never reports finished, so it is placed at the end of a forward cycle.
    if (!finished) p = Eased(1.0f);
    channel_->Apply(p);
    Finish();
}

void TweenCore::Kill(bool complete) {
    if (killed_) return;
    // Must come before the flag is set, because Complete ignores a killed tween.
    if (complete) Complete();
    killed_ = true;
}

void TweenCore::EnsureRegistered() {
    if (!registered) TweenSystem::Get().Add(shared_from_this());
}

void TweenCore::Restart(bool includeDelay, bool fromHere) {
    if (killed_ || !Alive()) return;
    elapsed_ = includeDelay ? 0.0 : delay;
    // Clearing started_ makes the next step past the delay capture a new start value; otherwise
    // the old start is written back right away.
    if (fromHere) started_ = false;
    else if (started_) channel_->Apply(Eased(0.0f));
    complete_ = false;
    paused_ = false;
    MarkStart();
    EnsureRegistered();
}

void TweenCore::Rewind() {
    if (killed_ || !Alive()) return;
    elapsed_ = 0.0;
    if (started_) channel_->Apply(Eased(0.0f));
    complete_ = false;
    paused_ = true;
    EnsureRegistered();
}

void TweenCore::Play() {
    if (killed_ || complete_ || !Alive()) return;
    // Moves the start mark to now, so the time spent paused is not counted.
    if (paused_) MarkStart();
    paused_ = false;
    EnsureRegistered();
}

}  // namespace engine
