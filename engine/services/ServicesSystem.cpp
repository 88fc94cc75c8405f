/*
 * Owns the advert services and gives them a common clock, timers and random draw. A load passes
 * through SupplyFor, which picks latency and fill rate, then After, which queues the answer, and
 * DrawFill once the timer runs. OnUIDispatch runs due timers before it ticks the house advert, so
 * an advert opened by a timer gets its first tick in the same pass.
 */
#include "engine/services/ServicesSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/BannerDisplay.h"
#include "engine/services/HouseAdvert.h"
#include "engine/services/RewardBasedVideoAd.h"
#include "engine/services/SocialSdk.h"
#include "engine/services/VideoAdNetwork.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-9;
}

ServicesSystem::ServicesSystem() : settings_(std::make_unique<AdNetworks>()) {
    // A private copy, so tests may change it without touching the cached asset.
    if (const AdNetworks* loaded = AdNetworks::Load()) {
        const std::string file = "AdNetworks";
        JsonCodec<AdNetworks>::Read(JsonCodec<AdNetworks>::Write(*loaded), *settings_, JsonContext{&file, ""});
        settings_->name = loaded->name;
    }
    random_.Seed(static_cast<std::uint32_t>(settings_->seed));
    // The overlay comes first because BannerDisplay keeps a reference to it.
    overlay_ = std::make_unique<AdOverlay>();
    banners_ = std::make_unique<BannerDisplay>(*overlay_);
    house_ = std::make_unique<HouseAdvert>(*this);
    video_ = std::make_unique<VideoAdNetwork>(*this);
    rewarded_ = std::make_unique<RewardBasedVideoAd>(*this);
    social_ = std::make_unique<SocialSdk>(*this);
}

ServicesSystem::~ServicesSystem() = default;

ServicesSystem& ServicesSystem::Get() { return *Engine::current().GetOrAddSystem<ServicesSystem>(); }

// Unlike Get, this never adds the system: it returns null when there is no engine or the engine
// has none yet.
ServicesSystem* ServicesSystem::Find() {
    Engine* e = Engine::currentOrNull();
    return e ? e->GetSystem<ServicesSystem>() : nullptr;
}

double ServicesSystem::now() const { return Engine::current().realtime(); }
bool ServicesSystem::headless() const { return Engine::current().settings().headless; }

void ServicesSystem::After(double delaySeconds, std::function<void()> fn) {
    if (!fn) return;
    // Written as a negation so that NaN becomes zero too, along with negative delays.
    if (!(delaySeconds > 0)) delaySeconds = 0;
    // Asked between frames, the coming frame is already a later one.
    const Engine& e = Engine::current();
    // Asked during frame 10, a timer is stamped 10 and can first run in frame 11, even with no
    // delay. Asked between frames with the count at 10, it is stamped 9, so a pass at count 10 may
    // run it.
    const long frame = e.inFrame() ? e.frameCount() : e.frameCount() - 1;
    timers_.push_back({now() + delaySeconds, frame, nextSeq_++, std::move(fn)});
}

AdNetworks::Supply ServicesSystem::SupplyFor(const std::string& key, const AdNetworks::Supply& fallback) const {
    // An override for the key wins even in a headless run; otherwise headless runs share one
    // supply for every key.
    if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
    if (headless()) return settings_->headless;
    return fallback;
}

bool ServicesSystem::DrawFill(const AdNetworks::Supply& supply) {
    // Rates of 1 and above or 0 and below are settled without a draw, so they do not advance the
    // random sequence. A rate of 0.3 fills when the draw is below 0.3.
    if (supply.fillRate >= 1.0f) return true;
    if (supply.fillRate <= 0.0f) return false;
    return random_.value() < supply.fillRate;
}

void ServicesSystem::OnUIDispatch() {
    RunDueTimers();
    try {
        house_->Tick();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("advert event handler failed: ") + e.what());
    }
}

void ServicesSystem::RunDueTimers() {
    // Time and frame are read once for the whole pass. A timer that a callback adds during the
    // frame carries this frame's number and waits, so callbacks that keep rescheduling themselves
    // cannot hold the loop here.
    const double t = now();
    const long frame = Engine::current().frameCount();
    for (;;) {
        // The earliest due timer scheduled before this frame; ties in scheduling order.
        auto best = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->frame >= frame || it->due > t + kEpsilon) continue;
            // Timers due at 2.0, 1.5 and 1.5 run as the two at 1.5 in the order they were added,
            // then the one at 2.0.
            if (best == timers_.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq)) best = it;
        }
        if (best == timers_.end()) return;
        // Taken out of the list before it runs, since the callback may itself add timers, and one
        // that throws is logged and not run again. The search then starts afresh.
        auto fn = std::move(best->fn);
        timers_.erase(best);
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("service event handler failed: ") + e.what());
        }
    }
}

}  // namespace engine
