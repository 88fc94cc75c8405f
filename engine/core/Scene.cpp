/*
 * Static front for the scene list and active scene held by the current Engine. Both LoadScene
 * overloads check their argument first; an unknown scene is logged and no load is requested, so
 * the caller gets no return value or exception to test.
 */
#include "engine/core/Scene.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {

int SceneManager::Register(std::string name, std::function<void()> build) {
    return Engine::current().RegisterScene(std::move(name), std::move(build));
}

void SceneManager::LoadScene(const std::string& name) {
    Engine& e = Engine::current();
    int i = e.BuildIndexOf(name);
    if (i < 0) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the scene list");
        return;
    }
    // Only files a request, so the caller's code runs on in the current scene.
    e.RequestLoad(i);
}

void SceneManager::LoadScene(int buildIndex) {
    Engine& e = Engine::current();
    // With three scenes, 0 to 2 pass and 3 is refused.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(e.buildList().size())) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the scene list");
        return;
    }
    e.RequestLoad(buildIndex);
}

const Scene& SceneManager::GetActiveScene() { return Engine::current().activeScene(); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Engine::current().buildList().size()); }
bool SceneManager::HasScene(const std::string& name) { return Engine::current().BuildIndexOf(name) >= 0; }
int SceneManager::BuildIndexOf(const std::string& name) { return Engine::current().BuildIndexOf(name); }
const std::vector<SceneInfo>& SceneManager::buildList() { return Engine::current().buildList(); }

}  // namespace engine
