#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Trace.h"
#include "engine/platform/DataFolder.h"

namespace audio_world {

/// Runs queued actions from its frame hook, so tests can call game code inside a frame.
class FrameActions : public engine::Behaviour {
public:
    std::vector<std::function<void()>> pending;

protected:
    void Update() override {
        auto now = std::move(pending);
        pending.clear();
        for (auto& f : now) f();
    }
};

/// A temporary data folder, a copy of the shipped settings assets (so a test may edit one), a
/// headless engine on a 60 Hz simulated clock with the in-memory audio device, and the log and
/// trace captured. A second world made on the same `root` sees the first one's saved records.
class AudioWorld {
public:
    explicit AudioWorld(std::filesystem::path root = {}) {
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
        engine::Debug::SetConsole(false);
        logToken_ = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& text) {
            log.push_back(text);
            if (level == engine::LogLevel::Error) errors.push_back(text);
        });
        traceToken_ = engine::Trace::AddListener([this](const engine::Json& line) { trace.push_back(line); });
    }
    ~AudioWorld() {
        Stop();
        engine::Trace::RemoveListener(traceToken_);
        engine::Debug::RemoveListener(logToken_);
        engine::Resources::SetFolder({});
        engine::DataFolder::Clear();
        if (owner_) {
            std::error_code ec;
            std::filesystem::remove_all(root_, ec);
        }
    }

    /// Makes the engine (call after editing assets); runs frame 0.
    engine::Engine& Start() {
        auto clock = std::make_unique<engine::SimulatedClock>(60);
        clock_ = clock.get();
        engine_ = std::make_unique<engine::Engine>(std::move(clock), engine::EngineSettings{});
        audio = engine_->AddSystem<engine::AudioSystem>();
        engine_->Frame();
        return *engine_;
    }
    /// Shuts the engine down (no quit hooks: like a killed app).
    void Stop() {
        actions_.reset();
        engine_.reset();
        audio = nullptr;
    }
    /// Quits the app (quit hooks: the save-file store writes its records) and shuts down.
    void Quit() {
        engine_->Quit();
        Stop();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock_->Tick();
            engine_->Frame();
        }
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// Runs one frame and calls `f` from a frame hook of it.
    void During(std::function<void()> f) {
        if (!actions_) {
            actions_ = engine::GameObject::Create("FrameActions")->AddComponent<FrameActions>();
            engine::Object::DontDestroyOnLoad(actions_->gameObject());
            Step();
        }
        actions_->pending.push_back(std::move(f));
        Step();
    }

    /// The trace events named `ev`, in order.
    std::vector<engine::Json> Events(const std::string& ev) const {
        std::vector<engine::Json> out;
        for (auto& j : trace)
            if (j.value("ev", "") == ev) out.push_back(j);
        return out;
    }
    /// Live objects of this name (any scene).
    int CountObjects(const std::string& name) const {
        int n = 0;
        for (auto* go : engine_->allObjects()) n += go && go->alive() && go->name == name;
        return n;
    }
    /// The in-memory mix of the last `seconds`.
    std::vector<float> Mix(double seconds) const { return audio->device()->Recent(seconds); }

    engine::Engine& engine() { return *engine_; }
    engine::SimulatedClock& clock() { return *clock_; }

    std::filesystem::path data, resources;
    std::vector<std::string> log, errors;
    std::vector<engine::Json> trace;
    engine::AudioSystem* audio = nullptr;

private:
    std::filesystem::path root_;
    bool owner_ = false;
    engine::SimulatedClock* clock_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    engine::Ref<FrameActions> actions_;
    int logToken_ = 0, traceToken_ = 0;
};

inline double Peak(const std::vector<float>& x) {
    double p = 0;
    for (float v : x) p = std::max(p, static_cast<double>(v < 0 ? -v : v));
    return p;
}

}  // namespace audio_world
