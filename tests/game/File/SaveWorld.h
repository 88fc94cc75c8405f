#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Trace.h"
#include "engine/platform/DataFolder.h"

namespace save_test {

/// The Device settings a test runs with, written as the asset's JSON. The key texts are unit-test
/// values, the same the damaged-file corpus was made with.
struct DeviceSettings {
    int logType = 3;
    int saveEvent = 0;
    std::string fileType = ".ea";
    std::string passwordHash = "unit-test-password20";
    std::string saltKey = "unit-test-salt-18b";
    std::string viKey = "unit-test-iv-16b";
    bool encrypt = false;
};

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteText(const std::filesystem::path& p, const std::string& s) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << s;
}

/// A temporary data folder and resources folder, a headless engine on a simulated clock, and
/// the log and `file` trace events captured.
class SaveWorld {
public:
    explicit SaveWorld(const DeviceSettings& device = {}, bool createDataFolder = true) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "wobbet-save-XXXXXX").string();
        root_ = ::mkdtemp(tmpl.data());
        data = root_ / "data";
        resources = root_ / "resources";
        std::filesystem::create_directories(resources);
        if (createDataFolder) std::filesystem::create_directories(data);
        WriteDevice(device);
        engine::Resources::SetFolder(resources);
        engine::DataFolder::Set(data);
        engine::Debug::SetConsole(false);
        auto clock = std::make_unique<engine::SimulatedClock>(60);
        clock_ = clock.get();
        engine_ = std::make_unique<engine::Engine>(std::move(clock), engine::EngineSettings{});
        logToken_ = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& text) {
            log.push_back(text);
            if (level == engine::LogLevel::Error) errors.push_back(text);
        });
        traceToken_ = engine::Trace::AddListener([this](const engine::Json& line) {
            if (line.value("ev", "") == "file") fileOps.push_back(line["op"].get<std::string>() + " " + line["name"].get<std::string>());
        });
        engine_->Frame();
    }
    ~SaveWorld() {
        engine_.reset();
        engine::Trace::RemoveListener(traceToken_);
        engine::Debug::RemoveListener(logToken_);
        engine::Resources::SetFolder({});
        engine::DataFolder::Clear();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void WriteDevice(const DeviceSettings& d) {
        engine::Json j{{"logType", d.logType},         {"saveEvent", d.saveEvent},   {"fileDirectory", "/Tamsel/File/Files"},
                       {"fileType", d.fileType},       {"passwordHash", d.passwordHash}, {"saltKey", d.saltKey},
                       {"viKey", d.viKey},             {"encrypt", d.encrypt}};
        WriteText(resources / "Device.json", j.dump());
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock_->Tick();
            engine_->Frame();
        }
    }
    engine::Engine& engine() { return *engine_; }
    std::filesystem::path file(const std::string& name) const { return data / name; }
    /// Names in the data folder, sorted, hidden temporary files included.
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> out;
        if (std::filesystem::exists(data))
            for (auto& e : std::filesystem::directory_iterator(data)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    int Count(const std::vector<std::string>& lines, const std::string& prefix) const {
        int n = 0;
        for (auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }

    std::filesystem::path data, resources;
    std::vector<std::string> log, errors, fileOps;

private:
    std::filesystem::path root_;
    engine::SimulatedClock* clock_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    int logToken_ = 0, traceToken_ = 0;
};

}  // namespace save_test
