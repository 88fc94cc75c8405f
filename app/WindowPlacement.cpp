/*
 * Carries the window's size, position and fullscreen flag from one run to the next through
 * PrefStore. Restore reads them back at start-up, and RememberAtQuit hooks Remember to the
 * engine's quit event.
 */
#include "app/WindowPlacement.h"

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "game/Tamsel/PrefsType/PrefStore.h"

namespace app {

namespace {
using Tamsel::PrefStore;

std::optional<int> StoredInt(const char* key) {
    PrefStore* p = PrefStore::instance();
    if (!p->Int.HasKey(key)) return std::nullopt;
    return p->Int.Get(key);
}
}  // namespace

void WindowPlacement::Restore(engine::Window& window) {
    const auto w = StoredInt("windowWidth"), h = StoredInt("windowHeight");
    // Width and height must both be stored and at least 64, or the stored position is ignored too:
    // 800x63 moves nothing.
    if (w && h && *w >= 64 && *h >= 64) window.Place(*w, *h, StoredInt("windowX"), StoredInt("windowY"));
    PrefStore* p = PrefStore::instance();
    if (p->Bool.HasKey("fullscreen") && p->Bool.Get("fullscreen")) engine::Screen::SetFullscreen(true);
}

void WindowPlacement::Remember(const engine::Window& window) {
    const engine::Rect r = window.windowedPlacement();
    // A smaller rectangle leaves the previously stored placement in force; the fullscreen flag is
    // written either way.
    if (r.width >= 64 && r.height >= 64) {
        PrefStore::SetInt("windowWidth", static_cast<int>(r.width));
        PrefStore::SetInt("windowHeight", static_cast<int>(r.height));
        PrefStore::SetInt("windowX", static_cast<int>(r.x));
        PrefStore::SetInt("windowY", static_cast<int>(r.y));
    }
    PrefStore::SetBool("fullscreen", window.fullscreen());
}

void WindowPlacement::RememberAtQuit(engine::Engine& engine) {
    engine.onQuit.Subscribe([] {
        // The window is looked up at quit time, so one already gone is skipped.
        if (engine::Window* w = engine::Window::current()) Remember(*w);
    });
}

}  // namespace app
