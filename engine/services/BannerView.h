#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/services/AdPosition.h"
#include "engine/services/AdRequest.h"
#include "engine/services/AdUnitSize.h"

namespace engine {

/// A banner of the ad-unit network's stand-in. `LoadAd` answers after the banner latency with
/// `OnAdLoaded` (or `OnAdFailedToLoad("No fill")`). A loaded banner is displayed as a strip at
/// its edge unless it has been hidden; `OnAdLoaded` is raised before it is displayed, so a
/// handler that hides it at once keeps it off the screen. Tapping the strip stands for following
/// the advert and coming back: the banner raises `OnAdClosed` on the next frame. Becoming
/// visible is traced (`ad` {network "adunit", placement "banner"}).
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdUnitSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    /// Requests an advert; a new request replaces one still pending.
    void LoadAd(const AdRequest& request);
    /// Displays the banner (once loaded) until hidden.
    void Show();
    void Hide();
    /// Takes the banner down for good: no more events, loads or display.
    void Destroy();
    /// What a tap on the strip does (tests may call it).
    void Tap();

    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdClosed;

    bool isLoaded() const { return loaded_; }
    /// Whether the strip is on the screen now.
    bool isDisplayed() const { return displayed_; }
    bool isDestroyed() const { return destroyed_; }
    const std::string& adUnitId() const { return adUnitId_; }
    const AdUnitSize& size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    BannerView(std::string adUnitId, AdUnitSize size, AdPosition position);
    void Refresh();

    std::string adUnitId_;
    AdUnitSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool wanted_ = true;
    bool displayed_ = false;
    bool destroyed_ = false;
    int generation_ = 0;
};

}  // namespace engine
