#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Object.h"

namespace engine {

/// A settings asset: a plain object loaded from the resources folder, fields read through
/// VisitFields. `OnLoaded` runs after the fields are read (validation, derived values).
class ScriptableObject : public Object {
public:
    std::string name;
    virtual void OnLoaded() {}
};

/// Range checks of a loaded settings asset's fields, for its `OnLoaded`: a value outside its range
/// (NaN included) throws DataError naming the asset's file and the field, as a malformed file does.
class FieldCheck {
public:
    explicit FieldCheck(const ScriptableObject& asset);
    /// `min <= value <= max`.
    template <class T>
    FieldCheck& Range(const std::string& field, T value, T min, T max) {
        if (!(value >= min && value <= max)) Fail(field, value, static_cast<double>(min), static_cast<double>(max));
        return *this;
    }
    /// Every axis within `min..max`.
    FieldCheck& Range(const std::string& field, const Vector3& value, float min, float max) {
        Range(field + ".x", value.x, min, max).Range(field + ".y", value.y, min, max);
        return Range(field + ".z", value.z, min, max);
    }
    /// A failed check of another kind.
    [[noreturn]] void Fail(const std::string& field, const std::string& reason) const;

private:
    [[noreturn]] void Fail(const std::string& field, double value, double min, double max) const;
    std::string file_;
};

/// The resources folder: settings assets by type name from `<folder>/<Name>.json`.
class Resources {
public:
    /// Largest settings asset read, in bytes; a larger file is a DataError.
    static constexpr std::size_t kMaxAssetBytes = std::size_t{4} << 20;

    /// The folder holding <Name>.json files (default: $WOBBET_CONTENT/resources, else the resources
    /// folder of ContentFolder::Root(): the source tree's in a build tree, the installed one otherwise).
    static void SetFolder(const std::filesystem::path& folder);
    static std::filesystem::path folder();
    /// The content root (the folder above resources): scenes, levels.
    static std::filesystem::path contentRoot();

    /// Loads and caches the asset; returns nullptr when no file exists (looked up again next time).
    /// A malformed file, one out of range (see FieldCheck), one that is not a regular file or one
    /// larger than kMaxAssetBytes throws DataError naming the file and the field.
    template <class T>
    static T* Load(const std::string& name) {
        auto key = std::make_pair(std::type_index(typeid(T)), name);
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return static_cast<T*>(it->second.get());
        auto path = folder() / (name + ".json");
        std::string text;
        if (!ReadText(path, text)) return nullptr;
        auto obj = std::make_unique<T>();
        obj->name = name;
        FromJsonText(text, *obj, path.string());
        obj->OnLoaded();
        T* raw = obj.get();
        cache[key] = std::move(obj);
        return raw;
    }
    /// Drops every cached asset (the engine does this when it shuts down).
    static void UnloadAll();

    /// Registers a settings type for the start-up check.
    static void RegisterAsset(const std::string& name, std::function<void()> load);
    /// Loads every registered asset; the first malformed one throws DataError.
    static void CheckAll();
    static std::vector<std::string> registeredAssets();

private:
    static bool ReadText(const std::filesystem::path& p, std::string& out);
    static std::map<std::pair<std::type_index, std::string>, std::unique_ptr<ScriptableObject>>& Cache();
};

}  // namespace engine
