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

/// The resources folder: settings assets by type name from `<folder>/<Name>.json`.
class Resources {
public:
    /// The folder holding <Name>.json files (default: $WOBBET_CONTENT/resources, else the resources
    /// folder of ContentFolder::Root(): the source tree's in a build tree, the installed one otherwise).
    static void SetFolder(const std::filesystem::path& folder);
    static std::filesystem::path folder();
    /// The content root (the folder above resources): scenes, levels.
    static std::filesystem::path contentRoot();

    /// Loads and caches the asset; returns nullptr when no file exists (looked up again next time).
    /// A malformed file throws DataError naming the file and the field.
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
