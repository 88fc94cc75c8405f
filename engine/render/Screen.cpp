/*
 * Holds the logical screen size and the fullscreen switch as process-wide state. The size comes
 * from the run configuration until SetSize overrides it, and a version counter tells users when to
 * refit. Fullscreen requests go through the optional handler and end in NoteFullscreen, which
 * calls the listeners.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/RunConfig.h"
#include "engine/core/StaticReset.h"

namespace engine {

namespace {
bool g_override = false;
int g_width = 0, g_height = 0;
unsigned g_sizeVersion = 0;

struct FullscreenState {
    bool on = false;
    std::function<bool(bool)> handler;
    std::vector<std::pair<int, std::function<void(bool)>>> listeners;
    int nextToken = 1;
};
FullscreenState& Fs() {
    static FullscreenState s;
    // Listeners belong to the scene's objects: they go with the engine.
    static const bool registered = (RegisterStaticReset([] { Screen::ResetFullscreen(); }), true);
    (void)registered;
    return s;
}
}  // namespace

int Screen::width() {
    return g_override ? g_width : std::max(0, RunConfig::current().screenWidth);
}
int Screen::height() {
    return g_override ? g_height : std::max(0, RunConfig::current().screenHeight);
}

void Screen::SetSize(int w, int h) {
    // Read before the override is set, because width() and height() answer from the new values
    // afterwards.
    const int ow = width(), oh = height();
    g_override = true;
    g_width = std::max(0, w);
    g_height = std::max(0, h);
    if (ow != g_width || oh != g_height) ++g_sizeVersion;
}

void Screen::ResetSize() {
    g_override = false;
    // Moves on without comparing, so a reset can cause a refit at an unchanged size.
    ++g_sizeVersion;
}

unsigned Screen::sizeVersion() {
    return g_sizeVersion;
}

void Screen::FollowWindow(float w, float h) {
    // The negated form also rejects NaN.
    if (!(w > 0) || !(h > 0)) return;  // a minimised window keeps the last screen
    // A 900x600 window gives 1080 / 600 = 1.8 and so a 1620x1080 screen.
    const float scale = static_cast<float>(kShortSide) / std::min(w, h);
    SetSize(static_cast<int>(std::lround(w * scale)), static_cast<int>(std::lround(h * scale)));
}

bool Screen::fullScreen() {
    return Fs().on;
}

void Screen::SetFullscreen(bool on) {
    FullscreenState& s = Fs();
    if (s.handler) {
        // The handler's answer counts, not the request: if it returns the old state, no listener
        // is called.
        const bool reached = s.handler(on);
        NoteFullscreen(reached);
    } else {
        NoteFullscreen(on);
    }
}

void Screen::ToggleFullscreen() {
    SetFullscreen(!fullScreen());
}

void Screen::SetFullscreenHandler(std::function<bool(bool)> handler) {
    Fs().handler = std::move(handler);
}

void Screen::NoteFullscreen(bool on) {
    FullscreenState& s = Fs();
    if (s.on == on) return;
    // Stored before the calls, so fullScreen() already gives the new state inside a listener.
    s.on = on;
    // Listeners may add or remove listeners: call a copy.
    const auto listeners = s.listeners;
    // A listener removed during this round is still called in it.
    for (const auto& l : listeners) l.second(on);
}

int Screen::AddFullscreenListener(std::function<void(bool)> listener) {
    FullscreenState& s = Fs();
    s.listeners.emplace_back(s.nextToken, std::move(listener));
    // ResetFullscreen does not rewind the counter, so a token from before it cannot remove a newer
    // listener.
    return s.nextToken++;
}

void Screen::RemoveFullscreenListener(int token) {
    auto& v = Fs().listeners;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& l) { return l.first == token; }), v.end());
}

void Screen::ResetFullscreen() {
    FullscreenState& s = Fs();
    s.on = false;
    s.handler = nullptr;
    s.listeners.clear();
}

}  // namespace engine
