/*
 * Turns record JSON into file bytes and back, and opens, creates, recovers and saves the files
 * that hold it. An open takes the form from the settings, clears leftover temporaries, then
 * decodes the file for the caller's parser; a missing file is written from the defaults, and
 * unusable content is moved aside first. A file that can't be used gives a false result, a logged
 * line and a kept reason, while save failures are thrown to the caller. The reported keys, the
 * cleaned folders and the last failure are shared by all callers, each behind its own mutex.
 */
#include "game/Tamsel/File/FileStore.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Trace.h"
#include "engine/platform/Files.h"
#include "engine/platform/FormatError.h"
#include "engine/platform/Nrbf.h"
#include "engine/platform/Utf8.h"
#include "game/Tamsel/File/Device.h"
#include "game/Tamsel/File/EncryptionRefused.h"

namespace Tamsel {
namespace fs = std::filesystem;
namespace {

// Keys already dealt with and the mutex that guards them; one instance serves logged errors,
// another serves cleaned folders.
struct Reported {
    std::mutex mutex;
    std::set<std::string> keys;
};
Reported& ReportedKeys() {
    static Reported r;
    // The static initializer registers the reset once, on the first call, even if several threads
    // arrive together. After a reset the same key can be reported again.
    static const bool resetRegistered = [] {
        engine::RegisterStaticReset([] {
            std::lock_guard lock(ReportedKeys().mutex);
            ReportedKeys().keys.clear();
        });
        return true;
    }();
    (void)resetRegistered;
    return r;
}

// Throws rather than falling back to plain text when the keys are unusable. The returned reference
// points into the settings, which must outlive it.
const Cryptography::Keys& RequireKeys(const FileStore::Settings& s) {
    if (!s.keys) throw EncryptionRefused(s.keyError);
    return *s.keys;
}

/// Once per folder and run: the temporaries that dead writers (the app or wobbet-save) left of any
/// record, opened again or not.
void RemoveStaleTemporariesOnce(const fs::path& folder) {
    static Reported cleaned;
    static const bool resetRegistered = [] {
        engine::RegisterStaticReset([] {
            std::lock_guard lock(cleaned.mutex);
            cleaned.keys.clear();
        });
        return true;
    }();
    (void)resetRegistered;
    // Held through the removal as well, so another thread opening a record in this folder waits
    // until the cleanup has finished.
    std::lock_guard lock(cleaned.mutex);
    if (cleaned.keys.insert(folder.string()).second) engine::RemoveStaleTemporariesIn(folder);
}

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

// A filesystem_error is cut down to the system's message and its first path, as in "Permission
// denied (/saves/a.ea)"; other exceptions keep their own text.
std::string Describe(const std::exception& e) {
    if (auto* fe = dynamic_cast<const fs::filesystem_error*>(&e))
        return fe->code().message() + " (" + fe->path1().string() + ")";
    return e.what();
}

std::mutex g_failureMutex;
// Holds one reason only: a newer failure overwrites one that was not taken yet.
std::string g_lastFailure;

}  // namespace

bool FileStore::Unusable(const std::string& key, const std::string& message) {
    ReportOnce(key, message);
    // The player's notice: the message without the closing sentence about defaults.
    std::string reason = message;
    // The search text must match the closing sentence used in OpenBody. "Can't read save file
    // a.ea: denied (a.ea). The record starts from its defaults and is not saved." is cut after
    // "denied (a.ea)", while the encryption refusal has no such sentence and stays whole.
    if (const auto end = reason.find(". The record starts"); end != std::string::npos) reason.erase(end);
    std::lock_guard lock(g_failureMutex);
    // Stored even when ReportOnce dropped the line as a repeat, so TakeFailure still has a reason
    // to give.
    g_lastFailure = reason;
    return false;
}

std::string FileStore::TakeFailure() {
    std::lock_guard lock(g_failureMutex);
    return std::exchange(g_lastFailure, std::string());
}

FileStore::Settings FileStore::Settings::FromDevice() {
    const Device* d = Device::instance();
    if (!d)
        throw std::runtime_error("the Device settings asset is missing from the resources folder; the save-file "
                                 "store cannot run without it");
    Settings s;
    s.logType = d->logType;
    s.saveEvent = d->saveEvent;
    s.fileType = d->fileType;
    s.encrypt = d->encrypt;
    const auto errors = d->KeyErrors();
    // Exactly one of the two is filled: the keys when there are no errors, otherwise the first
    // error, which the refusal messages quote later.
    if (errors.empty()) s.keys = Cryptography::Keys{d->passwordHash, d->saltKey, d->viKey};
    else s.keyError = errors.front();
    return s;
}

void FileStore::ReportOnce(const std::string& key, const std::string& message) {
    auto& r = ReportedKeys();
    {
        // The lock covers only the set, so the logging below runs without holding it.
        std::lock_guard lock(r.mutex);
        if (!r.keys.insert(key).second) return;
    }
    engine::Debug::LogError(message);
}

void FileStore::TraceFile(const char* op, const std::string& path) {
    engine::Trace::Emit("file", engine::Json{{"op", op}, {"name", FileName(path)}});
}

SaveForm FileStore::Sniff(const std::vector<std::uint8_t>& bytes) {
    // The size test comes first so that the indexing stays in range. JSON text can't begin with a
    // zero byte, so a plain file fails the second test.
    return (bytes.size() >= 17 && bytes[0] == 0x00 && bytes[9] == 0x01) ? SaveForm::Encrypted : SaveForm::Plain;
}

std::vector<std::uint8_t> FileStore::Encode(const std::string& json, SaveForm form, const Settings& settings) {
    if (form == SaveForm::Plain) return {json.begin(), json.end()};
    // The encrypted text is stored as a single string in the record stream, and Decode undoes the
    // two steps in reverse order.
    return engine::NrbfWriteString(Cryptography::Encrypt(json, RequireKeys(settings)));
}

std::string FileStore::Decode(const std::vector<std::uint8_t>& bytes, SaveForm form, const Settings& settings) {
    if (form == SaveForm::Encrypted) return Cryptography::Decrypt(engine::NrbfReadString(bytes), RequireKeys(settings));
    std::string text(bytes.begin(), bytes.end());
    // Other writers of plain files may start them with a byte-order mark.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    // Runs before the text is returned, so a plain file with broken UTF-8 fails here and never
    // reaches the parser.
    engine::RequireValidUtf8(text, "save file");
    return text;
}

bool FileStore::OpenBody(const std::string& path, const Settings& settings, const std::string& defaultJson,
                         const std::function<void(const std::string& json)>& parse) {
    const SaveForm form = settings.encrypt ? SaveForm::Encrypted : SaveForm::Plain;
    // The key "refused" is the same for every path, so the refusal is logged once however many
    // records are opened.
    if (form == SaveForm::Encrypted && !settings.keys) {
        // Nothing on disk is touched: the files may be good and only the settings wrong.
        return Unusable("refused", "Save files stay unread and unwritten: encryption refused: " + settings.keyError);
    }
    try {
        engine::CreateFolders(fs::path(path).parent_path());
    } catch (const std::exception& e) {
        return Unusable("open:" + path, "Can't open save file " + path + ": cannot create its folder: " + Describe(e) +
                                            ". The record starts from its defaults and is not saved.");
    }
    RemoveStaleTemporariesOnce(fs::path(path).parent_path());
    engine::RemoveStaleTemporaries(path);  // this record's, at every open
    bool recovered = false;
    // One pass reads the file; after a recovery the second pass writes the fresh default file.
    for (int pass = 0; pass < 2; ++pass) {
        if (!engine::FileExists(path)) {
            try {
                engine::WriteFileAtomic(path, Encode(defaultJson, form, settings));
            } catch (const std::exception& e) {
                return Unusable("open:" + path, "Can't create save file " + path + ": " + Describe(e) +
                                                    ". The record starts from its defaults and is not saved.");
            }
            TraceFile("create", path);
            return true;
        }
        if (recovered) break;  // someone put a file back between the move and the write
        std::string failure;
        std::vector<std::uint8_t> bytes;
        try {
            bytes = engine::ReadWholeFile(path, kMaxFileBytes);
        } catch (const fs::filesystem_error& e) {
            // Unreadable for the system, not for its content: it may be whole, so leave it.
            return Unusable("open:" + path, "Can't read save file " + path + ": " + Describe(e) +
                                                ". The record starts from its defaults and is not saved.");
        } catch (const engine::FormatError& e) {
            failure = e.what();  // oversized or not a regular file
        }
        if (failure.empty()) {
            try {
                // Parsing sits inside the try, so a record the callback rejects is recovered just
                // like damaged bytes. The form comes from the settings and not from Sniff, so a
                // file in the other form is still decoded as the configured one.
                parse(Decode(bytes, form, settings));
                TraceFile("open", path);
                return true;
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
        // This notice depends on logType; the lines that Unusable reports are logged whatever it
        // is set to.
        if (HasFlag(settings.logType, LogType::Error))
            engine::Debug::LogError("Can't deserialize, file format not found.\nAttemping create another file. \n" + failure);
        try {
            engine::MoveAside(path);
        } catch (const std::exception& e) {
            return Unusable("open:" + path, "Can't move unreadable save file " + path + " aside: " + Describe(e) +
                                                ". The record starts from its defaults and is not saved.");
        }
        TraceFile("recover", path);
        recovered = true;
    }
    return Unusable("open:" + path, "Can't replace unreadable save file " + path +
                                        ": it reappeared. The record starts from its defaults and is not saved.");
}

void FileStore::SaveBody(const std::string& path, const std::string& json, const Settings& settings) {
    if (path.empty()) throw std::invalid_argument("the record has no file path: it was not opened through File::Open");
    // Encoding comes before any disk work, so a refused encryption throws while the folder and the
    // old file are still untouched.
    const auto bytes = Encode(json, settings.encrypt ? SaveForm::Encrypted : SaveForm::Plain, settings);
    engine::CreateFolders(fs::path(path).parent_path());
    engine::WriteFileAtomic(path, bytes);
    TraceFile("save", path);
}

}  // namespace Tamsel
