#pragma once
#include <filesystem>
#include <string>

namespace engine {

class AudioClip;

/// The app's sound files by name: `<folder>/<name>.wav`, loaded once and kept for the run
/// (dropped when the engine shuts down).
class AudioClips {
public:
    /// The folder: SetFolder's, else $WOBBET_AUDIO_DIR, else ContentFolder::Audio() (the build
    /// tree's generated sounds, or the installed audio folder).
    static std::filesystem::path folder();
    static void SetFolder(const std::filesystem::path& folder);

    /// The clip named `name` (letters, digits, '_' and '-' only). Throws AudioError when the
    /// name is not a plain name, the file is missing, or it cannot be decoded.
    static AudioClip* Load(const std::string& name);
    /// Whether `<folder>/<name>.wav` exists (no decoding).
    static bool Exists(const std::string& name);
    /// Frees every cached clip; handles to them read null afterwards.
    static void Clear();
};

}  // namespace engine
