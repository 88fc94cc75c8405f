#include "engine/core/Routine.h"

#include "engine/core/Engine.h"

namespace engine {

using Awaiter = Routine::promise_type::Awaiter;
using Kind = WaitState::Kind;

namespace {
WaitState Begin(Kind k) {
    WaitState w;
    w.kind = k;
    Engine& e = Engine::current();
    // Between frames (start-up, tests) the coming frame counts as the next one.
    w.startFrame = e.inFrame() ? e.frameCount() : e.frameCount() - 1;
    return w;
}
}  // namespace

Awaiter Routine::promise_type::await_transform(Wait::Seconds s) {
    wait = Begin(Kind::Scaled);
    wait.until = Engine::current().scaledTime() + s.seconds;
    return {this};
}

Awaiter Routine::promise_type::await_transform(Wait::Realtime s) {
    wait = Begin(Kind::Realtime);
    wait.until = Engine::current().realtime() + s.seconds;
    return {this};
}

Awaiter Routine::promise_type::await_transform(Wait::NextFrame) {
    wait = Begin(Kind::NextFrame);
    return {this};
}

Awaiter Routine::promise_type::await_transform(Wait::EndOfFrame) {
    wait = Begin(Kind::EndOfFrame);
    return {this};
}

Awaiter Routine::promise_type::await_transform(Wait::Until u) {
    wait = Begin(Kind::Routine);
    wait.routine = u.routine.entry();
    return {this};
}

Awaiter Routine::promise_type::await_transform(CustomYieldInstruction& c) {
    wait = Begin(Kind::Custom);
    wait.custom = &c;
    // The first poll happens when the wait begins; later polls once per frame.
    wait.customDone = !c.keepWaiting();
    return {this};
}

}  // namespace engine
