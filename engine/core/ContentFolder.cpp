/*
 * Finds the app's read-only files. Locate tries the build tree, the folder beside the program and
 * the XDG data folders in turn, taking a root only if HasResources accepts it, and falls back to
 * the source tree unchecked. Content keeps the answer for the rest of the run.
 */
#include "engine/core/ContentFolder.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Resources.h"

// The build tree's own paths, and the installed data folder as seen from the installed program.
#ifndef WOBBET_SOURCE_CONTENT_DIR
#define WOBBET_SOURCE_CONTENT_DIR "content"
#endif
#ifndef WOBBET_SOURCE_PRIVACY_PAGE
#define WOBBET_SOURCE_PRIVACY_PAGE "docs/privacy.html"
#endif
#ifndef WOBBET_BUILD_DIR
#define WOBBET_BUILD_DIR ""
#endif
#ifndef WOBBET_BUILD_AUDIO_DIR
#define WOBBET_BUILD_AUDIO_DIR "generated/audio"
#endif
#ifndef WOBBET_DATA_FROM_BIN
#define WOBBET_DATA_FROM_BIN "../share/wobbet"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Found {
    fs::path root, audio, privacyPage;
};

bool HasResources(const fs::path& root) {
    std::error_code ec;
    // The error_code form returns false for a missing or unreadable path instead of throwing.
    return fs::is_directory(root / "resources", ec);
}

Found Installed(const fs::path& root) {
    return {root, root / "audio", root / "privacy.html"};
}

Found SourceTree() {
    return {WOBBET_SOURCE_CONTENT_DIR, WOBBET_BUILD_AUDIO_DIR, WOBBET_SOURCE_PRIVACY_PAGE};
}

fs::path ProgramFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An empty path means the program's place is unknown; Locate then skips both rules that depend
    // on it.
    return ec ? fs::path() : exe.parent_path();
}

bool Inside(const fs::path& path, const fs::path& folder) {
    if (path.empty() || folder.empty()) return false;
    std::error_code ec;
    const std::string p = fs::weakly_canonical(path, ec).string();
    if (ec) return false;
    const std::string f = fs::weakly_canonical(folder, ec).string();
    if (ec || f.empty()) return false;
    // The separator check keeps /a/build2 from counting as inside /a/build. Both paths were
    // resolved first, so links and dots do not matter.
    return p == f || (p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/');
}

Found Locate() {
    const fs::path program = ProgramFolder();
    if (Inside(program, WOBBET_BUILD_DIR) && HasResources(WOBBET_SOURCE_CONTENT_DIR)) return SourceTree();
    if (!program.empty()) {
        // From /opt/app/bin, the default relative path gives /opt/app/share/wobbet.
        const fs::path beside = (program / WOBBET_DATA_FROM_BIN).lexically_normal();
        if (HasResources(beside)) return Installed(beside);
    }
    const char* env = std::getenv("XDG_DATA_DIRS");
    std::string_view dirs = env && *env ? env : "/usr/local/share/:/usr/share/";
    while (!dirs.empty()) {
        const auto colon = dirs.find(':');
        // For the last entry colon is npos, and substr then takes all that remains.
        const fs::path dir(dirs.substr(0, colon));
        if (dir.is_absolute() && HasResources(dir / "wobbet")) return Installed((dir / "wobbet").lexically_normal());
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return SourceTree();
}

const Found& Content() {
    // Set up on the first call only, so later changes to XDG_DATA_DIRS have no effect.
    static const Found found = Locate();
    return found;
}

}  // namespace

fs::path ContentFolder::Root() {
    return Content().root;
}

fs::path ContentFolder::Audio() {
    return Content().audio;
}

fs::path ContentFolder::PrivacyPage() {
    std::error_code ec;
    const fs::path beside = Resources::contentRoot() / "privacy.html";
    // Looked up on each call, unlike the cached fallback below.
    if (fs::is_regular_file(beside, ec)) return beside;
    return Content().privacyPage;
}

}  // namespace engine
