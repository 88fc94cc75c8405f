#pragma once
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/services/AdNetworks.h"

namespace engine {

class ServicesSystem;

/// The video ad network's stand-in (placement based). After `Initialize`, every placement listed
/// in `AdNetworks::videoPlacements` loads: it answers after its latency, with an advert at its
/// fill rate, and asks again `videoRetryDelay` seconds after a "no fill". A ready placement is
/// shown as a house advert; it loads its next advert when that one is closed. The banner
/// placement is drawn as a strip at the bottom of the screen. Every advert shown is traced
/// (`ad` {network "video", placement}). Nothing leaves the machine.
class VideoAdNetwork {
public:
    explicit VideoAdNetwork(ServicesSystem& system) : system_(system) {}

    /// Starts the network for `gameId`; later calls are ignored (a warning is logged).
    static void Initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static const std::string& gameId();
    static bool testMode();
    /// Whether an advert for the placement can be shown now: loaded, and no house advert on the
    /// screen (false before Initialize and for placements the settings do not list).
    static bool IsReady(const std::string& placementId);
    /// Shows the placement's advert; the call returns at once. A placement that is not ready, or
    /// a house advert already on the screen, shows nothing (a warning is logged).
    static void Show(const std::string& placementId);
    /// Shows the banner placement as a strip at the bottom (a warning when it is not ready).
    static void ShowBanner(const std::string& placementId);
    /// Takes the banner strip down.
    static void HideBanner();
    static bool bannerShown();
    /// Raised when a shown advert is closed, with its placement.
    static Event<const std::string&>& onFinished();

private:
    struct PlacementState {
        AdNetworks::Supply supply;
        bool ready = false;
        bool loading = false;
        int generation = 0;
    };
    static VideoAdNetwork& Self();
    void Load(const std::string& placement);
    bool Loaded(const std::string& placementId) const;

    ServicesSystem& system_;
    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = false;
    bool bannerShown_ = false;
    std::map<std::string, PlacementState> placements_;
    Event<const std::string&> onFinished_;
};

}  // namespace engine
