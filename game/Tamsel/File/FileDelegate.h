#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/Tamsel/Core/Scripton.h"

namespace Tamsel {

/// The save-file store's link to the app's quit and pause events: a self-creating singleton
/// (created by the first `File::Open`, kept across scene loads). It follows the engine's own quit
/// and pause events rather than its component hooks, so a record opened in the very frame the app
/// quits is still written.
class FileDelegate : public Scripton<FileDelegate> {
public:
    /// One opened record file: its path and its JSON when it was first opened (kept, never read).
    struct Data {
        std::string path;
        std::string jsonData;
    };

    /// Raised at every pause change (argument: paused).
    engine::Event<bool> onPause;
    /// Raised once when the app quits.
    engine::Event<> onQuit;
    /// Record files in the order they were first opened; one entry per path.
    std::vector<Data> openedFiles;

    /// Whether `openedFiles` has an entry for `path`.
    bool IsOpened(const std::string& path) const;

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    engine::Event<>::Token quitToken_ = 0;
    engine::Event<bool>::Token pauseToken_ = 0;
};

}  // namespace Tamsel
