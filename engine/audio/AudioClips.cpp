/*
 * Looks clips up by name in one process-wide cache and decodes the WAV file on a miss. The cache
 * owns the clips and hands out raw pointers, so Clear, SetFolder and the static reset destroy
 * clips that callers may still refer to. The folder is worked out again on each lookup that
 * reaches the disk.
 */
#include "engine/audio/AudioClips.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/StaticReset.h"

namespace engine {
namespace {
struct ClipCache {
    std::filesystem::path folder;
    std::map<std::string, std::unique_ptr<AudioClip>> clips;
    bool resetRegistered = false;
};
ClipCache& Cache() {
    static ClipCache c;
    return c;
}

// Refusing dots and slashes keeps the joined path a single file name directly inside the folder.
bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (char ch : name) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                        ch == '_' || ch == '-';
        if (!ok) return false;
    }
    return true;
}
}  // namespace

std::filesystem::path AudioClips::folder() {
    auto& c = Cache();
    if (!c.folder.empty()) return c.folder;
    if (const char* env = std::getenv("WOBBET_AUDIO_DIR"); env && *env) return env;
    return ContentFolder::Audio();
}

// Cached clips are keyed by name alone, so without the clearing a name would still give the sound
// from the previous folder.
void AudioClips::SetFolder(const std::filesystem::path& folder) {
    Clear();
    Cache().folder = folder;
}

AudioClip* AudioClips::Load(const std::string& name) {
    auto& c = Cache();
    if (auto it = c.clips.find(name); it != c.clips.end()) return it->second.get();
    if (!PlainName(name)) throw AudioError("audio clip name '" + name + "' is not a plain name");
    const auto path = folder() / (name + ".wav");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw AudioError("audio clip '" + name + "' not found: " + path.string());
    // Decoding may throw; nothing has been cached by then, so a later Load of the same name tries
    // again.
    auto clip = AudioClip::FromWavFile(path);
    AudioClip* raw = clip.get();
    c.clips.emplace(name, std::move(clip));
    if (!c.resetRegistered) {
        c.resetRegistered = true;
        // The reset drops the clips but leaves a folder chosen with SetFolder in place.
        RegisterStaticReset([] { Cache().clips.clear(); });
    }
    return raw;
}

bool AudioClips::Exists(const std::string& name) {
    if (!PlainName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(folder() / (name + ".wav"), ec);
}

void AudioClips::Clear() { Cache().clips.clear(); }

}  // namespace engine
