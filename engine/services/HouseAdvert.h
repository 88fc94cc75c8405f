#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class ServicesSystem;

/// The full-screen advert both network stand-ins show: it covers the game, counts down
/// `AdNetworks::houseAdvertDuration` seconds of real time, then offers its close button
/// `AdCloseButton`; closing it raises the network's closed event. One at a time. It pauses
/// nothing: the game beneath keeps running (no pause hook is raised), only its input is covered.
class HouseAdvert {
public:
    enum class State : std::uint8_t {
        Hidden,
        /// Covering the screen, counting down.
        Countdown,
        /// The countdown is over and the close button is offered.
        Closable,
    };
    struct Request {
        /// "video" or "adunit", and the placement or kind shown ("video", "interstitial"...).
        std::string network;
        std::string placement;
        /// Called when the countdown ends (the advert was watched to the end; rewards).
        std::function<void()> onWatched;
        /// Called when the advert is closed.
        std::function<void()> onClosed;
    };

    explicit HouseAdvert(ServicesSystem& system) : system_(system) {}

    /// The current engine's house advert, or null when no services system exists.
    static HouseAdvert* Current();

    /// Shows an advert; false (and nothing shown) while another one is on the screen.
    bool Open(Request request);
    /// What the close button does: closes the advert once it is closable. Returns whether it closed.
    bool Close();

    State state() const { return state_; }
    bool showing() const { return state_ != State::Hidden; }
    /// Whole seconds left on the countdown, rounded up (0 once closable or hidden).
    int secondsLeft() const;
    const std::string& network() const { return request_.network; }
    const std::string& placement() const { return request_.placement; }
    /// Adverts shown so far in this run.
    int shownCount() const { return shown_; }

    /// Advances the countdown and the headless auto-close (the services system, every frame).
    void Tick();

private:
    ServicesSystem& system_;
    State state_ = State::Hidden;
    Request request_;
    double openedAt_ = 0, duration_ = 0, closableAt_ = 0;
    int lastShownSeconds_ = -1;
    int shown_ = 0;
};

}  // namespace engine
