#pragma once
#include <functional>

namespace engine {

/// Static caches (singleton instances, loaded assets) register a reset here; the engine runs every
/// reset when it shuts down, so that a later engine in the same process starts clean.
void RegisterStaticReset(std::function<void()> reset);
void RunStaticResets();

}  // namespace engine
