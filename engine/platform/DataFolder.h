#pragma once
#include <filesystem>

namespace engine {

/// The app's persistent data folder (save files, local logs). In order: the folder the app set
/// (`--data-dir`), else `$XDG_DATA_HOME/wobbet` when that variable holds an absolute path, else
/// `$HOME/.local/share/wobbet` (the home folder from the user database when `HOME` is unset).
/// The folder is not created here.
class DataFolder {
public:
    /// Sets the folder for the rest of the run (or until Clear). An empty path clears it.
    static void Set(const std::filesystem::path& folder);
    static void Clear();
    /// The folder, resolved now from the rules above. Throws std::runtime_error when no rule gives one.
    static std::filesystem::path Path();
};

}  // namespace engine
