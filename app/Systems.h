#pragma once
#include <memory>

#include "app/AppOptions.h"
#include "engine/input/InputScript.h"

namespace engine {
class Engine;
}

namespace app {

/// Adds the engine systems a run needs (input, physics, UI, audio, render...), headless or windowed.
void InstallSystems(engine::Engine& engine, const AppOptions& options);

/// Reads the files the run takes from outside before anything starts, so bad input changes
/// nothing: the content folder and the input script (into `script` when one is given).
/// Prints the reason and returns 2 on bad input, or -1 to go on.
int ReadStartupFiles(const AppOptions& options, std::unique_ptr<engine::InputScript>& script);

/// Shared start-up of both modes once the engine exists: run config, systems, scenes, templates.
void PrepareRun(engine::Engine& engine, const AppOptions& options);

/// After PrepareRun and before the first scene: loads and checks every settings asset (they may
/// name the templates the content registered), then opens the trace. Returns 2 on bad content
/// (the reason printed), or -1 to go on.
int CheckContentAndOpenTrace(const AppOptions& options);

}  // namespace app
