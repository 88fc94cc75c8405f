#pragma once
#include "app/AppOptions.h"

namespace engine {
class Engine;
}

namespace app {

/// Adds the engine systems a run needs (input, physics, UI, audio, render...), headless or windowed.
void InstallSystems(engine::Engine& engine, const AppOptions& options);

/// Shared start-up of both modes: run config, content folder, scenes, settings check, trace.
/// Returns an exit code >= 0 to stop (bad content), or -1 to go on.
int PrepareRun(engine::Engine& engine, const AppOptions& options);

}  // namespace app
