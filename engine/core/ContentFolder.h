#pragma once
#include <filesystem>

namespace engine {

/// Where the app's own read-only files are: the content root (resources/, levels/), the
/// generated sounds and the privacy page. Found once per run; the first rule that finds a
/// content root with a resources/ folder wins:
///  1. a program run from its build tree: the source tree's content/, the build's generated
///     sounds and the source tree's docs/privacy.html;
///  2. next to the program: `<program folder>/../share/wobbet` (an installed copy, whatever its
///     prefix or DESTDIR), sounds in its audio/ folder, the page at its privacy.html;
///  3. `wobbet/` under each absolute folder of `$XDG_DATA_DIRS` (default /usr/local/share and
///     /usr/share), laid out as in 2;
///  4. otherwise the source tree's content as in 1 (so a missing file names that path).
/// `$WOBBET_CONTENT`, `--content` and `$WOBBET_AUDIO_DIR` are read by Resources and AudioClips
/// before this default.
class ContentFolder {
public:
    static std::filesystem::path Root();
    static std::filesystem::path Audio();
    /// The privacy page shipped with the app: `privacy.html` in the settings' content root when
    /// there is one (a `--content` folder), else the one found by the rules above.
    static std::filesystem::path PrivacyPage();
};

}  // namespace engine
