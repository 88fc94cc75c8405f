#pragma once
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/platform/DataFolder.h"
#include "tests/support/HeadlessWorld.h"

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
class SaveWorld : public wobbet_test::HeadlessWorld {
public:
    explicit SaveWorld(const DeviceSettings& device = {}, bool createDataFolder = true)
        : HeadlessWorld({.startEngine = false}) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "wobbet-save-XXXXXX").string();
        root_ = ::mkdtemp(tmpl.data());
        data = root_ / "data";
        resources = root_ / "resources";
        std::filesystem::create_directories(resources);
        if (createDataFolder) std::filesystem::create_directories(data);
        WriteDevice(device);
        engine::Resources::SetFolder(resources);
        engine::DataFolder::Set(data);
        Start();
    }
    ~SaveWorld() override {
        Stop();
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
    /// "op name" of every `file` trace line, in order.
    std::vector<std::string> fileOps;

protected:
    void OnTrace(const engine::Json& line) override {
        if (line.value("ev", "") == "file") fileOps.push_back(line["op"].get<std::string>() + " " + line["name"].get<std::string>());
    }

private:
    std::filesystem::path root_;
};

}  // namespace save_test
