#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

/// The one-time advert loader: the first time its scene starts in a run it freezes the game
/// (time scale 0), fills a progress bar over about `adDur` real seconds, tries a video-network
/// advert once the bar is at 80 % (only once the run is 30 s old: no advert in a run's first
/// 30 seconds), finishes the bar and unfreezes. Later scenes with a loader show nothing.
///
/// A loader that goes away mid-run (its object deactivated or destroyed, its scene unloaded)
/// sets the time scale back to 1 and hides its panel, so no later scene stays frozen; it does
/// not run again in that run.
class UIAdLoader : public engine::Behaviour {
public:
    /// The full-screen loader panel.
    engine::Ref<engine::GameObject> loader;
    /// The progress bar, driven through its fill amount (0..1).
    engine::Ref<engine::Image> filler;
    /// Cleared the first time the loader runs: once per run.
    static inline bool isFirstTime = true;
    /// Seconds (real time, nominal) the bar takes from 0 to 1, the advert excluded (default 15).
    float adDur = 15.0f;

    /// Whether its routine is between the first freeze and the end.
    bool running() const { return running_; }

protected:
    void Start() override;
    void Update() override {}
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Load();
    /// Unfreezes and hides the panel when the routine was cut off before its end.
    void RecoverIfCutOff();

    bool running_ = false;
    engine::RoutineHandle routine_;
};
