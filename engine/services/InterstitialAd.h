#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/services/AdRequest.h"

namespace engine {

/// A full-screen advert of the ad-unit network's stand-in, good for one showing. `LoadAd`
/// answers after the interstitial latency with `OnAdLoaded`, or `OnAdFailedToLoad("No fill")`
/// (no retry: load again). `Show` puts up the house advert (traced `ad` {network "adunit",
/// placement "interstitial"}); closing it raises `OnAdClosed`.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    /// Requests an advert; a new request replaces one still pending or loaded.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    /// Shows the loaded advert (nothing, with a warning, when none is loaded or another advert
    /// is on the screen).
    void Show();
    /// No more events or loads; an advert already on the screen stays until it is closed.
    void Destroy();

    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdClosed;

    const std::string& adUnitId() const { return adUnitId_; }
    bool isDestroyed() const { return destroyed_; }
    /// "InterstitialAd(<ad-unit id>)".
    std::string ToString() const { return "InterstitialAd(" + adUnitId_ + ")"; }

private:
    explicit InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

    std::string adUnitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
    int generation_ = 0;
};

}  // namespace engine
