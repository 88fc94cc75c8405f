/*
 * Keeps a loading state per advert placement and shows ready placements through the shared house
 * advert or banner strip. Initialize starts a load for each listed placement, and timers on the
 * services system deliver the answer or a retry. Showing a video uses up its ready flag, and
 * closing it starts the next load and raises the finished event.
 */
#include "engine/services/VideoAdNetwork.h"

#include "engine/core/Debug.h"
#include "engine/core/Trace.h"
#include "engine/services/BannerDisplay.h"
#include "engine/services/HouseAdvert.h"
#include "engine/services/ServicesSystem.h"

namespace engine {

VideoAdNetwork& VideoAdNetwork::Self() { return ServicesSystem::Get().video(); }

void VideoAdNetwork::Initialize(const std::string& gameId, bool testMode) {
    VideoAdNetwork& n = Self();
    if (n.initialized_) {
        Debug::LogWarning("video ad network: already initialised; Initialize ignored");
        return;
    }
    n.initialized_ = true;
    n.gameId_ = gameId;
    n.testMode_ = testMode;
    for (const auto& p : n.system_.settings().videoPlacements) {
        // The supply is copied into the placement here, so an override set after Initialize does
        // not reach it.
        n.placements_[p.placement].supply = n.system_.SupplyFor("video/" + p.placement, p.supply());
        n.Load(p.placement);
    }
}

bool VideoAdNetwork::isInitialized() { return Self().initialized_; }
const std::string& VideoAdNetwork::gameId() { return Self().gameId_; }
bool VideoAdNetwork::testMode() { return Self().testMode_; }
bool VideoAdNetwork::bannerShown() { return Self().bannerShown_; }
Event<const std::string&>& VideoAdNetwork::onFinished() { return Self().onFinished_; }

// Each load takes a new generation number, which its timers carry. If generation 1 gets no fill
// and another load makes it 2 before the retry is due, the old retry finds 2 and does nothing.
void VideoAdNetwork::Load(const std::string& placement) {
    PlacementState& st = placements_[placement];
    st.ready = false;
    st.loading = true;
    const int gen = ++st.generation;
    system_.After(st.supply.latency, [this, placement, gen] {
        PlacementState& s = placements_[placement];
        if (s.generation != gen) return;
        s.loading = false;
        if (system_.DrawFill(s.supply)) {
            s.ready = true;
        } else {
            system_.After(system_.settings().videoRetryDelay, [this, placement, gen] {
                if (placements_[placement].generation == gen) Load(placement);
            });
        }
    });
}

bool VideoAdNetwork::Loaded(const std::string& placementId) const {
    if (!initialized_) return false;
    // Looks up with find because operator[] would add an entry for an unknown placement.
    auto it = placements_.find(placementId);
    return it != placements_.end() && it->second.ready;
}

bool VideoAdNetwork::IsReady(const std::string& placementId) {
    VideoAdNetwork& n = Self();
    // "Can be shown now": not while another advert covers the screen.
    return n.Loaded(placementId) && !n.system_.houseAdvert().showing();
}

void VideoAdNetwork::Show(const std::string& placementId) {
    VideoAdNetwork& n = Self();
    if (!IsReady(placementId)) {
        Debug::LogWarning("video ad network: placement '" + placementId + "' is not ready; nothing shown");
        return;
    }
    HouseAdvert::Request r;
    r.network = "video";
    r.placement = placementId;
    r.onClosed = [&n, placementId] {
        // Reloading comes before the event, so handlers already see the placement as loading.
        n.Load(placementId);
        n.onFinished_.Invoke(placementId);
    };
    // Cleared before the advert opens; it stays unready until the load started on closing gets a
    // fill.
    n.placements_[placementId].ready = false;
    Trace::Emit("ad", Json{{"network", "video"}, {"placement", placementId}});
    n.system_.houseAdvert().Open(std::move(r));
}

void VideoAdNetwork::ShowBanner(const std::string& placementId) {
    VideoAdNetwork& n = Self();
    // Checks only that the placement is loaded, so a banner may go up while a house advert is
    // showing, and its ready flag is left set.
    if (!n.Loaded(placementId)) {
        Debug::LogWarning("video ad network: banner placement '" + placementId + "' is not ready; nothing shown");
        return;
    }
    BannerStrip strip;
    // The network's address identifies its strip; HideBanner passes the same pointer to take it
    // down.
    strip.owner = &n;
    strip.position = AdPosition::Bottom;
    strip.size = AdUnitSize::SmartBanner();
    strip.caption = "video / " + placementId;
    n.system_.banners().Show(std::move(strip));
    n.bannerShown_ = true;
    Trace::Emit("ad", Json{{"network", "video"}, {"placement", placementId}});
}

void VideoAdNetwork::HideBanner() {
    VideoAdNetwork& n = Self();
    n.system_.banners().Hide(&n);
    n.bannerShown_ = false;
}

}  // namespace engine
