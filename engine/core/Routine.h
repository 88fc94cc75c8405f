#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;
struct RoutineEntry;

/// A custom wait: polled once per frame (and once when first awaited) until keepWaiting() is false.
class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() = 0;
};

/// What a suspended routine is waiting for. Every wait names its clock.
struct WaitState {
    enum class Kind { None, NextFrame, EndOfFrame, Scaled, Realtime, Custom, Routine };
    Kind kind = Kind::None;
    double until = 0;        ///< end time on the wait's clock (Scaled / Realtime)
    long startFrame = 0;     ///< frame in which the wait began; no wait ends in that frame
    CustomYieldInstruction* custom = nullptr;
    bool customDone = false;
    std::weak_ptr<RoutineEntry> routine;
};

/// A handle to a running routine; reads as done once it has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineEntry> e) : entry_(std::move(e)) {}
    bool done() const;
    bool valid() const { return !entry_.expired(); }
    const std::weak_ptr<RoutineEntry>& entry() const { return entry_; }

private:
    std::weak_ptr<RoutineEntry> entry_;
};

namespace Wait {
/// Seconds of scaled game time (stops while the time scale is 0).
struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
};
/// Seconds of real time since start-up (runs on while the time scale is 0).
struct Realtime {
    double seconds;
    explicit Realtime(double s) : seconds(s) {}
};
/// Resume on the next frame, in the timed-routine phase.
struct NextFrame {};
/// Resume at the end of the current frame, after rendering.
struct EndOfFrame {};
/// Resume once the given routine has ended.
struct Until {
    RoutineHandle routine;
};
}  // namespace Wait

/// A timed routine: a C++20 coroutine owned by a behaviour and stepped by the frame loop.
class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        struct Awaiter {
            promise_type* p;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(Wait::Seconds w);
        Awaiter await_transform(Wait::Realtime w);
        Awaiter await_transform(Wait::NextFrame);
        Awaiter await_transform(Wait::EndOfFrame);
        Awaiter await_transform(Wait::Until w);
        Awaiter await_transform(RoutineHandle h) { return await_transform(Wait::Until{std::move(h)}); }
        Awaiter await_transform(CustomYieldInstruction& c);
        Awaiter await_transform(CustomYieldInstruction&& c) { return await_transform(c); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

/// One running routine, kept by the engine's routine runner.
struct RoutineEntry {
    Behaviour* owner = nullptr;
    std::uint64_t ownerId = 0;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    ~RoutineEntry() {
        if (handle) handle.destroy();
    }
};

inline bool RoutineHandle::done() const {
    auto e = entry_.lock();
    return !e || e->finished || e->stopped;
}

}  // namespace engine
