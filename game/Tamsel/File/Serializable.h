#pragma once
#include <memory>
#include <string>

#include "engine/core/StaticReset.h"
#include "game/Tamsel/File/File.h"
#include "game/Tamsel/File/ISerializable.h"

namespace Tamsel {

template <class T = void>
class Serializable;

/// The base of every save record (`Serializable<>`): the full path of the record's file, held
/// outside the record's JSON.
template <>
class Serializable<void> : public ISerializable {
public:
    const std::string& path() const override { return path_; }
    void SetPath(const std::string& path) override { path_ = path; }

private:
    std::string path_;
};

/// A save record reached through its one cached object: the first `instance()` opens (or
/// creates) the record's file with `File::Open<T>()`; the object then lives for the run and is
/// the one the quit and pause handlers write. The cache is cleared when an engine shuts down.
template <class T>
class Serializable : public Serializable<> {
public:
    static inline std::shared_ptr<T> _instance;

    /// The record, opened on first use. Never null.
    static T* instance() {
        static const bool resetRegistered = [] {
            engine::RegisterStaticReset([] { _instance.reset(); });
            return true;
        }();
        (void)resetRegistered;
        if (!_instance) _instance = File::Open<T>("");
        return _instance.get();
    }

    /// Writes the record now (the app itself never does: the quit and pause handlers do).
    static void Save() { File::Save<T>(*instance()); }
};

}  // namespace Tamsel
