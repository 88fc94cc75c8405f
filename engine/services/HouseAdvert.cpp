/*
 * Runs the one full-screen advert as a state machine from Hidden through Countdown to Closable and
 * back. Open starts it, Tick moves it on by the engine's real time, and Close ends it, whether the
 * button or the headless timeout calls it. Game input stays blocked from Open until Close.
 */
#include "engine/services/HouseAdvert.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/ServicesSystem.h"

namespace engine {

namespace {
// Tolerance in seconds for rounding in the time sums, so the countdown does not run a frame too
// long.
constexpr double kEpsilon = 1e-9;
// The advert covers the screen: the game beneath reads no input until it is closed.
void BlockGameInput(bool blocked) {
    if (Engine* e = Engine::currentOrNull())
        if (auto* in = e->GetSystem<InputSystem>()) in->SetGameInputBlocked(blocked);
}
}  // namespace

HouseAdvert* HouseAdvert::Current() {
    ServicesSystem* s = ServicesSystem::Find();
    return s ? &s->houseAdvert() : nullptr;
}

bool HouseAdvert::Open(Request request) {
    if (showing()) return false;
    request_ = std::move(request);
    state_ = State::Countdown;
    openedAt_ = system_.now();
    duration_ = system_.settings().houseAdvertDuration;
    ++shown_;
    lastShownSeconds_ = secondsLeft();
    std::string title = "AD";
    std::string caption = request_.network + " / " + request_.placement;
    system_.overlay().ShowAdvert(title, caption, request_.network, request_.placement, shown_);
    BlockGameInput(true);
    system_.overlay().SetCountdown(lastShownSeconds_);
    return true;
}

int HouseAdvert::secondsLeft() const {
    if (state_ != State::Countdown) return 0;
    const double left = openedAt_ + duration_ - system_.now();
    // With 4.2 seconds left this gives 5; with 4.0000000001 left the tolerance makes it 4 instead
    // of 5.
    return left <= kEpsilon ? 0 : static_cast<int>(std::ceil(left - kEpsilon));
}

void HouseAdvert::Tick() {
    if (state_ == State::Countdown) {
        if (system_.now() + kEpsilon >= openedAt_ + duration_) {
            state_ = State::Closable;
            closableAt_ = system_.now();
            system_.overlay().ShowCloseButton([this] { Close(); });
            if (request_.onWatched) {
                // Moved out before the call because the state is already Closable: the handler may
                // call Close, which resets request_ while the handler is still running.
                auto watched = std::move(request_.onWatched);
                request_.onWatched = nullptr;
                watched();
            }
        } else if (int s = secondsLeft(); s != lastShownSeconds_) {
            lastShownSeconds_ = s;
            system_.overlay().SetCountdown(s);
        }
        return;
    }
    if (state_ == State::Closable && system_.headless()) {
        const double autoClose = system_.settings().headlessAutoClose;
        // A negative headlessAutoClose turns the automatic close off; zero closes on the first
        // tick after the one that ended the countdown.
        if (autoClose >= 0 && system_.now() + kEpsilon >= closableAt_ + autoClose) Close();
    }
}

bool HouseAdvert::Close() {
    if (state_ != State::Closable) return false;
    state_ = State::Hidden;
    system_.overlay().HideAdvert();
    BlockGameInput(false);
    // The handler runs last, with the state Hidden and request_ cleared, so it can open another
    // advert at once. Clearing request_ after the call would wipe that new advert's callbacks.
    auto closed = std::move(request_.onClosed);
    request_ = Request{};
    if (closed) closed();
    return true;
}

}  // namespace engine
