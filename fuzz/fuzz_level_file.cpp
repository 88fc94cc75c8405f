// libFuzzer target: the arena's level reader (content/levels/Game_N.json: parse, then the
// content checks). Whatever the file holds, reading either succeeds or throws DataError naming
// the file and field; a level that reads passes its own checks again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/levels/LevelBuilder.h"
#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"

namespace fs = std::filesystem;

namespace {

/// A content folder of the fuzzer's own (levels/ beside resources/), removed at exit.
const fs::path& ContentFolder() {
    static const fs::path root = [] {
        std::string tmpl = (fs::temp_directory_path() / "wobbet-fuzz-level-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        fs::create_directories(fs::path(tmpl) / "resources");
        fs::create_directories(fs::path(tmpl) / "levels");
        engine::Resources::SetFolder(fs::path(tmpl) / "resources");
        engine::Debug::SetConsole(false);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(ContentFolder(), ec);
        });
        return fs::path(tmpl);
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = ContentFolder() / "levels" / "Game_0.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    content::levels::Level level;
    try {
        level = content::levels::LoadLevel("Game_0");
    } catch (const engine::DataError&) {
        return 0;
    }
    content::levels::Validate(level);  // must hold for what LoadLevel returned
    return 0;
}
