#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// A loaded scene. The persistent scene holds objects marked to survive scene loads.
class Scene {
public:
    std::string name;
    int buildIndex = -1;
    bool persistent = false;
    bool isLoaded = true;
    std::uint64_t handle = 0;
};

/// One entry of the scene list in build order.
struct SceneInfo {
    std::string name;
    std::function<void()> build;
};

/// Scene loading by name or build index; the load takes effect at the end of the frame.
class SceneManager {
public:
    /// Appends a scene to the build list; returns its build index.
    static int Register(std::string name, std::function<void()> build);
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    /// The active scene (name, build index).
    static const Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
    static bool HasScene(const std::string& name);
    static int BuildIndexOf(const std::string& name);
    static const std::vector<SceneInfo>& buildList();
};

}  // namespace engine
