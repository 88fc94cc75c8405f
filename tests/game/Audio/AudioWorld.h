#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/DataFolder.h"
#include "tests/support/HeadlessWorld.h"

namespace audio_world {

/// A temporary data folder, a copy of the shipped settings assets (so a test may edit one), a
/// headless engine on a 60 Hz simulated clock with the in-memory audio device, and the log and
/// trace captured. A second world made on the same `root` sees the first one's saved records.
class AudioWorld : public wobbet_test::HeadlessWorld {
public:
    explicit AudioWorld(std::filesystem::path root = {}) : HeadlessWorld({.startEngine = false}) {
        if (root.empty()) {
            std::string tmpl = (std::filesystem::temp_directory_path() / "wobbet-audio-XXXXXX").string();
            root = ::mkdtemp(tmpl.data());
            owner_ = true;
        }
        root_ = root;
        data = root_ / "data";
        resources = root_ / "resources";
        std::filesystem::create_directories(data);
        if (!std::filesystem::exists(resources)) {
            std::filesystem::create_directories(resources);
            for (const char* name : {"Audio.json", "Device.json"})
                std::filesystem::copy_file(std::filesystem::path(WOBBET_CONTENT_DIR) / "resources" / name,
                                           resources / name);
        }
        engine::Resources::SetFolder(resources);
        engine::DataFolder::Set(data);
    }
    ~AudioWorld() override {
        Stop();
        engine::Resources::SetFolder({});
        engine::DataFolder::Clear();
        if (owner_) {
            std::error_code ec;
            std::filesystem::remove_all(root_, ec);
        }
    }

    /// Makes the engine (call after editing assets); runs frame 0.
    engine::Engine& Start() {
        return HeadlessWorld::Start([this](engine::Engine& e) { audio = e.AddSystem<engine::AudioSystem>(); });
    }
    /// Shuts the engine down (no quit hooks: like a killed app).
    void Stop() {
        HeadlessWorld::Stop();
        audio = nullptr;
    }
    /// Quits the app (quit hooks: the save-file store writes its records) and shuts down.
    void Quit() {
        engine().Quit();
        Stop();
    }

    /// Live objects of this name (any scene).
    int CountObjects(const std::string& name) const {
        int n = 0;
        for (auto* go : engine().allObjects()) n += go && go->alive() && go->name == name;
        return n;
    }
    /// The in-memory mix of the last `seconds`.
    std::vector<float> Mix(double seconds) const { return audio->device()->Recent(seconds); }

    std::filesystem::path data, resources;
    engine::AudioSystem* audio = nullptr;

private:
    std::filesystem::path root_;
    bool owner_ = false;
};

inline double Peak(const std::vector<float>& x) {
    double p = 0;
    for (float v : x) p = std::max(p, static_cast<double>(v < 0 ? -v : v));
    return p;
}

}  // namespace audio_world
