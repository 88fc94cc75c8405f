/*
 * Builds each delayed call as a small coroutine and starts it on the owner. The public methods
 * check their arguments first, so a bad call throws at the caller and no routine is created. They
 * then move the callbacks into the routine, which owns them until it ends.
 */
#include "game/Tamsel/Core/Delegate.h"

#include <stdexcept>
#include <utility>

namespace Tamsel {

namespace {

// Coroutine parameters are taken by value so that they live in the routine's frame.
engine::Routine RealtimeCall(float time, std::function<void()> callback) {
    co_await engine::Wait::Realtime(time);
    if (callback) callback();
}

engine::Routine ScaledCall(float time, std::function<void()> callback) {
    co_await engine::Wait::Seconds(time);
    if (callback) callback();
}

// The delay counts from the end of the queue, not from the call: if `predicate` is true three
// times and then false, three frames pass, `onQueue` runs, and only then does the wait of `t`
// seconds begin.
engine::Routine QueuedCall(float t, std::function<void()> callback, std::function<void()> onQueue,
                           std::function<bool()> predicate) {
    while (predicate()) co_await engine::Wait::NextFrame{};
    if (onQueue) onQueue();
    co_await engine::Wait::Seconds(t);
    if (callback) callback();
}

void RequireOwner(engine::Behaviour* owner, const char* operation) {
    if (owner == nullptr) throw std::invalid_argument(std::string(operation) + " needs an owner component");
}

}  // namespace

void Delegate::Schedule(engine::Behaviour* owner, float time, std::function<void()> callback) {
    RequireOwner(owner, "Delegate::Schedule");
    owner->StartCoroutine(RealtimeCall(time, std::move(callback)));
}

void Delegate::ScheduleWithTimeScaled(engine::Behaviour* owner, float time, std::function<void()> callback) {
    RequireOwner(owner, "Delegate::ScheduleWithTimeScaled");
    owner->StartCoroutine(ScaledCall(time, std::move(callback)));
}

void Delegate::QueueSchedule(engine::Behaviour* owner, float t, std::function<void()> callback,
                             std::function<void()> onQueue, std::function<bool()> predicate) {
    RequireOwner(owner, "Delegate::QueueSchedule");
    // The routine calls `predicate` without testing it, unlike the two optional callbacks.
    if (!predicate) throw std::invalid_argument("Delegate::QueueSchedule needs a predicate");
    owner->StartCoroutine(QueuedCall(t, std::move(callback), std::move(onQueue), std::move(predicate)));
}

}  // namespace Tamsel
