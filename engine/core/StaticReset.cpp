/*
 * Collects callbacks that reset static state and runs them in registration order.
 */
#include "engine/core/StaticReset.h"

#include <vector>

namespace engine {

namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void RegisterStaticReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void RunStaticResets() {
    // A reset may register another, which could reallocate the list mid-loop.
    auto copy = Resets();
    for (auto& r : copy) r();
}

}  // namespace engine
