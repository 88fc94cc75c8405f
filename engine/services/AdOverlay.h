#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/BannerStrip.h"

namespace engine {

/// What the stand-ins put on the screen, as UI objects in the persistent scene on a canvas above
/// every other: the full-screen house advert (a caption, its countdown, then the close button
/// `AdCloseButton`) and the banner strips. The house advert's panel catches every touch, so
/// nothing of the UI beneath it is pressed or reported under the pointer while it shows.
/// Built on first use.
class AdOverlay {
public:
    AdOverlay();
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    /// Covers the screen with a house advert: `title` large, `caption` below it.
    void ShowAdvert(const std::string& title, const std::string& caption);
    /// The countdown text ("5", "4", ...).
    void SetCountdown(int seconds);
    /// Replaces the countdown with the close button; a click on it calls `onClose`.
    void ShowCloseButton(std::function<void()> onClose);
    void HideAdvert();
    /// The banner strips to draw (replaces the previous set).
    void SetBanners(const std::vector<BannerStrip>& strips);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
