/*
 * Relays the engine's quit and pause events through the delegate's own events while it is
 * attached, and looks up opened files by path.
 */
#include "game/Tamsel/File/FileDelegate.h"

#include "engine/core/Engine.h"

namespace Tamsel {

bool FileDelegate::IsOpened(const std::string& path) const {
    for (const auto& d : openedFiles)
        if (d.path == path) return true;
    return false;
}

void FileDelegate::OnAttached() {
    auto& engine = engine::Engine::current();
    quitToken_ = engine.onQuit.Subscribe([this] { onQuit.Invoke(); });
    pauseToken_ = engine.onPause.Subscribe([this](bool paused) { onPause.Invoke(paused); });
}

void FileDelegate::OnDetached() {
    // With no current engine there is nothing left to unsubscribe from.
    if (auto* engine = engine::Engine::currentOrNull()) {
        engine->onQuit.Unsubscribe(quitToken_);
        engine->onPause.Unsubscribe(pauseToken_);
    }
}

}  // namespace Tamsel
