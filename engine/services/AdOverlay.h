#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/BannerStrip.h"

namespace engine {

class GameObject;

/// What the stand-ins put on the screen, as UI objects in the persistent scene on a canvas above
/// every other: the full-screen house advert (a caption, its countdown, then the close button
/// `AdCloseButton`) and the banner strips. The house advert's panel catches every touch, so
/// nothing of the UI beneath it is pressed or reported under the pointer while it shows.
/// Built on first use.
class AdOverlay {
public:
    /// Draws the house advert's promotion card into `card` (a stretched child under the countdown
    /// and the close button, made afresh for every advert): the app's own art, never the engine's.
    /// `shown` counts the adverts of the run, this one included.
    using CardPainter =
        std::function<void(GameObject* card, const std::string& network, const std::string& placement, int shown)>;
    /// The painter for every later advert of the process (null: the plain title and caption).
    static void SetCardPainter(CardPainter painter);

    AdOverlay();
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    /// Covers the screen with a house advert: the card painter's card, or without one `title`
    /// large and `caption` below it. `network`, `placement` and `shown` go to the painter.
    void ShowAdvert(const std::string& title, const std::string& caption);
    void ShowAdvert(const std::string& title, const std::string& caption, const std::string& network,
                    const std::string& placement, int shown);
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
