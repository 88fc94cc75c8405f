#pragma once
#include "app/AppOptions.h"
#include "app/window/WindowOptions.h"
#include "engine/input/InputScript.h"

namespace app {

/// Whether an input script names screen points (touches, clicks).
bool HasScreenPoints(const engine::InputScript& script);

/// How a window run opens: --window's size, else 540x960 for runs with --input or --screenshot,
/// else a comfortable size (or the remembered one); the logical screen follows the window's
/// shape unless --screen fixes it or the input script names screen points.
WindowOptions WindowOptionsFor(const AppOptions& options, bool scriptHasPoints);

/// Opens the window and runs the app on the steady clock; says in one line why when no window
/// can be opened, and returns non-zero.
int RunWindowMode(const AppOptions& options);

}  // namespace app
