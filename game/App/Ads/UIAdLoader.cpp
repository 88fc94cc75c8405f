#include "game/App/Ads/UIAdLoader.h"

#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/services/VideoAdNetwork.h"
#include "engine/ui/Image.h"
#include "game/Tamsel/Ads/AdAssignment.h"
#include "game/Tamsel/Ads/VideoAds.h"

namespace {
// Once per run: a new engine is a new run.
const bool kResetRegistered = [] {
    engine::RegisterStaticReset([] { UIAdLoader::isFirstTime = true; });
    return true;
}();
constexpr float kTick = 0.016f;
}  // namespace

void UIAdLoader::Start() {
    (void)kResetRegistered;
    routine_ = StartCoroutine(Load());
}

engine::Routine UIAdLoader::Load() {
    if (!isFirstTime) co_return;
    isFirstTime = false;
    running_ = true;
    if (loader) loader->SetActive(true);
    float t = 0.0f;
    bool unlocked = false;
    // A zero, negative or missing duration fills the bar at once rather than never.
    const float step = kTick / (adDur > 0.0f ? adDur : 1e-3f);
    for (;;) {
        engine::Time::timeScale = 0.0f;
        if (t < 0.8f) {
            t += step;
        } else {
            if (unlocked) t += step;
            // No advert in a run's first 30 seconds: a young run's bar simply finishes.
            const bool startupOver = engine::Time::realtimeSinceStartup() >= Tamsel::AdAssignment::adsFreq;
            if (!unlocked && startupOver && engine::VideoAdNetwork::IsReady(Tamsel::VideoAds::videoPlacementId)) {
                engine::VideoAdNetwork::Show(Tamsel::VideoAds::videoPlacementId);
                engine::Debug::Log("SHOW VIDEO");
            }
            unlocked = true;
        }
        if (filler) filler->fillAmount = t;
        co_await engine::Wait::Realtime(kTick);
        if (t >= 1.0f) break;
    }
    running_ = false;
    engine::Time::timeScale = 1.0f;
    if (loader) loader->SetActive(false);
}

void UIAdLoader::RecoverIfCutOff() {
    // Disabling only the component leaves the routine running: it finishes on its own.
    if (!running_ || !routine_.done()) return;
    running_ = false;
    engine::Time::timeScale = 1.0f;
    if (loader) loader->SetActive(false);
}

void UIAdLoader::OnDisable() { RecoverIfCutOff(); }
void UIAdLoader::OnDestroy() { RecoverIfCutOff(); }
