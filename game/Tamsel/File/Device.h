#pragma once
#include <string>
#include <vector>

#include "game/Tamsel/Core/ScriptableSingleton.h"
#include "game/Tamsel/File/LogType.h"
#include "game/Tamsel/File/SaveEvent.h"

namespace Tamsel {

/// Settings of the save-file store (settings asset "Device", content/resources/Device.json;
/// members named as the fields). `Init` is never called for it: it is only read.
///
/// The three key texts are deployment settings and come only from the asset, or from the
/// environment variables WOBBET_DEVICE_PASSWORD_HASH, WOBBET_DEVICE_SALT_KEY and
/// WOBBET_DEVICE_VI_KEY, which replace the asset's values when set and non-empty. They are never
/// logged or printed. Wrong lengths are reported as errors when the asset loads, and the store then
/// refuses the encrypted form.
class Device : public ScriptableSingleton<Device> {
public:
    /// Which store messages are logged (default: none).
    LogType logType = LogType::None;
    /// Save on quit only (default) or also on pause.
    SaveEvent saveEvent = SaveEvent::OnQuit;
    /// Kept for the asset's sake; never part of a file path.
    std::string fileDirectory = "/Tamsel/File/Files";
    /// File-name extension, appended unchanged (default ".ea"); a plain suffix (see FileTypeVal).
    std::string fileType = ".ea";
    /// Key-derivation password: exactly 20 characters.
    std::string passwordHash;
    /// Key-derivation salt: exactly 18 ASCII characters.
    std::string saltKey;
    /// AES initialisation vector: exactly 16 ASCII characters.
    std::string viKey;
    /// Write and read the encrypted form (default false: plain JSON).
    bool encrypt = false;

    template <class V>
    void VisitFields(V& v) {
        v.Field("logType", logType)
            .Field("saveEvent", saveEvent)
            .Field("fileDirectory", fileDirectory)
            .Field("fileType", fileType)
            .Field("passwordHash", passwordHash)
            .Field("saltKey", saltKey)
            .Field("viKey", viKey)
            .Field("encrypt", encrypt);
    }

    /// The persistent data folder combined with `fileName` (an absolute `fileName` replaces the
    /// folder, as path combining does).
    static std::string filePath(const std::string& fileName);
    /// The persistent data folder; `directory` does not change the result.
    static std::string path(const std::string& directory = "");

    /// The inspector checks: empty when the length is right, else "Password hash size must equal
    /// 20", "Salt key size must equal 18" or "VI key size must equal 16". Lengths count characters
    /// as the original platform's text type does (UTF-16 units); salt and vector must be ASCII.
    static std::string PasswordHashVal(const std::string& value);
    static std::string SaltKeyVal(const std::string& value);
    static std::string VIKeyVal(const std::string& value);

    /// Every failed check of this asset's key texts, in field order (empty when all are right).
    std::vector<std::string> KeyErrors() const;

    /// Applies the environment overrides and reports wrong key lengths; stops the load (DataError)
    /// on a `logType` or `saveEvent` outside its values or a `fileType` that is not a plain suffix.
    void OnLoaded() override;
    /// Empty when `fileType` is a plain file-name suffix (no separators, no dot but a leading one,
    /// no control characters, at most 32 bytes), else why not.
    static std::string FileTypeVal(const std::string& fileType);
};

}  // namespace Tamsel
