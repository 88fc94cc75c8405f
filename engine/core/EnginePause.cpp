// The game's own pause (a pause menu): frames without game time.
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace engine {

void Engine::SetGamePaused(bool paused) {
    if (paused == pauseWanted_) return;
    // It takes effect from the next frame: the rest of this frame runs as it would have anyway.
    pauseWanted_ = paused;
    if (!inFrame_) gamePaused_ = paused;
    const double now = clock_->Now();
    if (paused)
        heldSince_ = now;
    else
        heldSeconds_ += clock_->Minus(now, heldSince_);
    Trace::Emit("gamepause", Json{{"value", paused}});
}

bool Engine::RunsNow(Behaviour* b) const {
    if (!gamePaused_) return true;
    if (!b || !b->alive()) return false;
    for (Transform* t = b->transform(); t; t = t->parent())
        if (t->gameObject()->runsWhilePaused) return true;
    return false;
}

void Engine::EachRunning(void (*hook)(Behaviour*), const char* name) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && HookAccess::Live(b) && RunsNow(b)) CallSafely(name, b, [b, hook] { hook(b); });
    }
}

void Engine::PausedFrame() {
    inFrame_ = true;
    // The game's clocks stand still: realtime_ and scaledTime_ keep their values.
    unscaledDeltaTime_ = 0;
    deltaTime_ = 0;
    for (EngineSystem* s : SystemSnapshot()) s->OnInput();
    // Starts of the objects that run now; the others wait for the game to go on.
    if (!pendingStart_.empty()) {
        std::vector<Behaviour*> later, now;
        for (Behaviour* b : pendingStart_) (RunsNow(b) ? now : later).push_back(b);
        pendingStart_ = std::move(now);
        RunStarts();
        pendingStart_.insert(pendingStart_.begin(), later.begin(), later.end());
    }
    for (EngineSystem* s : SystemSnapshot()) s->OnUIDispatch();
    EachRunning([](Behaviour* b) { b->Update(); }, "Update");
    RunRoutines(false);
    EachRunning([](Behaviour* b) { b->LateUpdate(); }, "LateUpdate");
    for (EngineSystem* s : SystemSnapshot()) s->OnRender();
    EndFrame();
}

}  // namespace engine
