/*
 * Drives a callback with growing progress, one step per poll.
 */
#include "game/Tamsel/Core/WhileLoop.h"

#include <limits>
#include <utility>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Tamsel {

WhileLoop::WhileLoop(float duration_, std::function<void(float)> action_)
    : duration(duration_), action(std::move(action_)) {}

bool WhileLoop::keepWaiting() {
    if (action) action(t);
    // The lower bound avoids dividing by zero; with duration 0.5, a 0.1 s frame adds 0.2.
    t += engine::Time::deltaTime() / engine::Mathf::Clamp(duration, 0.001f, std::numeric_limits<float>::max());
    return t < 1.0f;
}

}  // namespace Tamsel
