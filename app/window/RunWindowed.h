#pragma once
#include <functional>

#include "app/window/WindowOptions.h"

namespace engine {
class Engine;
}

namespace app {

/// Opens the window and runs the app in it on the steady clock until it quits.
///
/// Without a window it prints one line, "wobbet: cannot open a window (<reason>); run
/// `wobbet --headless` to play without one", and returns 1. Otherwise it makes an engine
/// (steady clock, not headless) with the GL renderer, calls `setup` (register systems and
/// scenes, load the first scene), then runs frames: window events go to the input layer's SDL
/// feed; closing the window quits (the quit hooks run); losing the focus or minimising pauses,
/// and getting it back resumes (while paused no frames run and the last picture is repainted).
/// Returns 0 after a normal end, 1 when setup or a frame throws (the error is printed).
int RunWindowed(const WindowOptions& options, const std::function<void(engine::Engine&)>& setup);

}  // namespace app
