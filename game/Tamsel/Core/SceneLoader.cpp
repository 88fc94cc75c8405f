/*
 * Runs the optional callback before requesting the load, so an exception from the callback leaves
 * the load unrequested.
 */
#include "game/Tamsel/Core/SceneLoader.h"

#include "engine/core/Scene.h"

namespace Tamsel {

void SceneLoader::LoadScene(const std::string& sceneName, const std::function<void()>& onStart) {
    if (onStart) onStart();
    engine::SceneManager::LoadScene(sceneName);
}

void SceneLoader::LoadScene(int sceneIndex, const std::function<void()>& onStart) {
    if (onStart) onStart();
    engine::SceneManager::LoadScene(sceneIndex);
}

}  // namespace Tamsel
