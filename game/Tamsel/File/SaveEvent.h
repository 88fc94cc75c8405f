#pragma once

namespace Tamsel {

/// When opened save records are written back.
enum class SaveEvent : int {
    /// On quit only.
    OnQuit = 0,
    /// On quit and at every pause.
    OnPause = 1,
};

}  // namespace Tamsel
