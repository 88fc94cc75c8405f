#pragma once
#include <exception>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/platform/Worker.h"
#include "game/Tamsel/File/Device.h"
#include "game/Tamsel/File/FileDelegate.h"
#include "game/Tamsel/File/FileStore.h"
#include "game/Tamsel/File/ISerializable.h"
#include "game/Tamsel/File/SaveNotice.h"

namespace Tamsel {

/// The save-file store: one file per record type in the persistent data folder, named
/// "(" + the record's full type name + ")" + `Device.fileType`, holding the record's compact JSON
/// (members in declaration order), plain or encrypted. A record type T derives from
/// `Serializable<T>`, has a default constructor setting its defaults, `VisitFields` for its
/// fields and `static constexpr const char* kFullTypeName` (namespace-qualified with ".", "+"
/// between a containing class and its nested class, e.g. "Tamsel.Audio+Data").
///
/// Every call blocks its caller while a worker thread does the file work; calls never overlap.
class File {
public:
    /// The record of type T read from its file, or created there with T's defaults when the file
    /// is missing; an unreadable file is moved aside to "<file>.corrupt" and replaced by a default
    /// one. The first open of a path registers the returned object to be saved when the app quits
    /// (and, with `saveEvent` = OnPause, when it pauses). A later open of the same path returns a
    /// new object read from disk; the registration stays with the first. When the file cannot be
    /// used at all (unwritable folder, refused encryption) the record starts from its defaults,
    /// an error is logged once and nothing is registered. `fileName` is appended to the type name.
    template <class T>
    static std::shared_ptr<T> Open(const std::string& fileName = "");

    /// Writes `file` to `file.path()` in the form `Device.encrypt` selects, replacing the old file
    /// atomically. Throws on failure (the old file stays whole).
    template <class T>
    static void Save(const T& file);

    /// Deletes the file at `path`; no error when there is none.
    static void Delete(const std::string& path);

    /// "(" + full type name + ")" + `fileName` + `Device.fileType`, in the persistent data folder.
    template <class T>
    static std::string PathOf(const std::string& fileName, const FileStore::Settings& settings) {
        return Device::filePath("(" + std::string(T::kFullTypeName) + ")" + fileName + settings.fileType);
    }

private:
    template <class T>
    static void SaveWith(const T& file, const FileStore::Settings& settings) {
        const std::string json = engine::ToJsonText(file);
        engine::Worker::Run([&] { FileStore::SaveBody(file.path(), json, settings); });
    }
    template <class T>
    static void SaveOnEvent(const std::shared_ptr<T>& record, const char* event);
};

template <class T>
std::shared_ptr<T> File::Open(const std::string& fileName) {
    static_assert(std::is_base_of_v<ISerializable, T>, "save records derive from Serializable<T>");
    const FileStore::Settings settings = FileStore::Settings::FromDevice();
    const std::string path = PathOf<T>(fileName, settings);
    auto out = std::make_shared<T>();
    Scripton<FileDelegate>::Init();

    const std::string defaults = engine::ToJsonText(*out);
    const bool usable = engine::Worker::Run([&] {
        return FileStore::OpenBody(path, settings, defaults, [&](const std::string& json) {
            auto fresh = std::make_shared<T>();
            engine::FromJsonText(json, *fresh, path);
            out = std::move(fresh);
        });
    });
    if (usable && HasFlag(settings.logType, LogType::Info)) engine::Debug::Log("File Openned.\n" + path);
    // The player learns it too, once a run: otherwise the consent popup returns every launch unexplained.
    if (!usable) SaveNotice::Show(FileStore::TakeFailure());
    out->SetPath(path);

    FileDelegate* delegate = FileDelegate::instance();
    if (usable && !delegate->IsOpened(path)) {
        delegate->openedFiles.push_back({path, engine::ToJsonText(*out)});
        delegate->onQuit.Subscribe([out] { SaveOnEvent(out, "OnAppQuit"); });
        if (settings.saveEvent == SaveEvent::OnPause)
            delegate->onPause.Subscribe([out](bool paused) {
                if (paused) SaveOnEvent(out, "OnAppPause(bool status)");
            });
    }
    return out;
}

template <class T>
void File::Save(const T& file) {
    SaveWith(file, FileStore::Settings::FromDevice());
}

template <class T>
void File::SaveOnEvent(const std::shared_ptr<T>& record, const char* event) {
    // A failed save must not stop the other records' handlers, nor escape the quit or pause hook.
    try {
        const FileStore::Settings settings = FileStore::Settings::FromDevice();
        engine::Worker::Run([&] {
            if (HasFlag(settings.logType, LogType::Info))
                engine::Debug::Log(std::string("File saved, event ") + event + "\n" + record->path());
            SaveWith(*record, settings);
        });
    } catch (const std::exception& e) {
        FileStore::ReportOnce("save:" + record->path(), "Can't save file " + record->path() + ": " + e.what());
    }
}

}  // namespace Tamsel
