#pragma once

namespace engine {
class Engine;
}

namespace content {

/// Registers every scene in build order (the arena levels first, at indices 0 to 9, then the
/// launch scene, home and the rest) and every settings asset for the start-up check.
void RegisterContent(engine::Engine& engine);

/// The scene the app starts in.
inline constexpr const char* kStartScene = "Launch";

}  // namespace content
