#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/Tamsel/File/Cryptography.h"
#include "game/Tamsel/File/LogType.h"
#include "game/Tamsel/File/SaveEvent.h"

namespace Tamsel {

/// The two forms of a save file.
enum class SaveForm { Plain, Encrypted };

/// The non-generic work of the save-file store, shared by `File` and the save-file tool. Every
/// function that touches the disk expects to run on one of the store's worker threads (they never
/// overlap), writes its `file` trace events and logs only what `logType` allows.
class FileStore {
public:
    /// Largest save file the store reads, in bytes (16 MiB); a larger one counts as unreadable.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

    /// What the store needs from the Device settings, read on the calling thread before a worker
    /// starts. `keys` is empty (and `keyError` says why) when the key texts are unusable.
    struct Settings {
        LogType logType = LogType::None;
        SaveEvent saveEvent = SaveEvent::OnQuit;
        std::string fileType = ".ea";
        bool encrypt = false;
        std::optional<Cryptography::Keys> keys;
        std::string keyError;
        /// From `Device.instance`; throws std::runtime_error when the asset is missing.
        static Settings FromDevice();
    };

    /// The body of `File::Open`: reads the file at `path` through `parse` (which throws on a
    /// record it cannot use), creates it from `defaultJson` when missing, and moves an unreadable
    /// one aside to `<path>.corrupt` before writing a fresh default file. Returns false, with the
    /// record left at its defaults, when the file cannot be used at all: the folder or file cannot
    /// be created, read or moved, or encryption is refused. The error is logged once per path
    /// then, and nothing on disk is changed.
    static bool OpenBody(const std::string& path, const Settings& settings, const std::string& defaultJson,
                         const std::function<void(const std::string& json)>& parse);
    /// The body of `File::Save`: replaces the file at `path` atomically with `json` in the
    /// configured form, creating the folder if needed. Throws on failure (EncryptionRefused,
    /// std::filesystem::filesystem_error), leaving the old file whole.
    static void SaveBody(const std::string& path, const std::string& json, const Settings& settings);

    /// The file bytes of `json` in the given form.
    static std::vector<std::uint8_t> Encode(const std::string& json, SaveForm form, const Settings& settings);
    /// The JSON text held in file bytes of the given form. Throws engine::FormatError (malformed
    /// stream, Base64, ciphertext or UTF-8) or EncryptionRefused.
    static std::string Decode(const std::vector<std::uint8_t>& bytes, SaveForm form, const Settings& settings);
    /// The form file bytes look like: a record stream header means encrypted, anything else plain.
    static SaveForm Sniff(const std::vector<std::uint8_t>& bytes);

    /// Why the last open that returned false could not use its file ("Can't create save file …:
    /// Permission denied (…)"), emptied by the call; empty when none failed since.
    static std::string TakeFailure();
    /// Logs an error line once per `key` for the run (later ones with the same key are dropped).
    static void ReportOnce(const std::string& key, const std::string& message);
    /// An open that cannot use its file: ReportOnce(key, message), keeps the reason for
    /// TakeFailure and returns false.
    static bool Unusable(const std::string& key, const std::string& message);
    /// Writes a `file` trace event: op and the file's name.
    static void TraceFile(const char* op, const std::string& path);
};

}  // namespace Tamsel
