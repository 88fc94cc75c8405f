#pragma once
#include <functional>
#include <string>

namespace Tamsel {

/// Scene loading with a start callback.
class SceneLoader {
public:
    /// Runs `onStart` (if set), then loads the scene by name, replacing the current one at the
    /// end of the frame.
    static void LoadScene(const std::string& sceneName, const std::function<void()>& onStart = {});
    /// Runs `onStart` (if set), then loads the scene by build index.
    static void LoadScene(int sceneIndex, const std::function<void()>& onStart = {});
};

}  // namespace Tamsel
