#pragma once
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "engine/math/Color.h"
#include "game/Tamsel/Core/ScriptableSingletonBase.h"
#include "game/Tamsel/Core/String.h"
#include "game/Tamsel/Core/TypeName.h"

namespace Tamsel {

/// Settings-asset singleton: `T::instance()` loads `<resources>/<TypeName<T>()>.json` on first
/// access and keeps it for the run (per engine). A missing file leaves it null and is looked up
/// again on the next access. Every such type registers itself for the start-up check of all
/// settings assets (`engine::Resources::CheckAll`).
///
/// T needs a default constructor and `template <class V> void VisitFields(V& v)` for its fields.
template <class T>
class ScriptableSingleton : public ScriptableSingletonBase {
public:
    static constexpr const char* pattern = "----------";
    static inline T* _instance = nullptr;
    static inline bool IsInitialized = false;

    /// The asset's file name without extension: the simple type name of T.
    static std::string resourceName() { return TypeName<T>(); }

    /// The loaded asset, or null while its file is missing.
    static T* instance() {
        EnsureRegistered();
        if (_instance == nullptr) _instance = engine::Resources::Load<T>(resourceName());
        return _instance;
    }

    /// "----------" + the asset's name + "----------".
    std::string Nickname() const { return std::string(pattern) + name + pattern; }

    /// Runs `OnInitialized()` on the asset the first time it is called in a run; later calls do
    /// nothing. Throws std::runtime_error when the asset is missing (and stays uninitialised, so
    /// a later call tries again).
    static void Init() {
        if (IsInitialized) return;
        T* asset = instance();
        if (asset == nullptr)
            throw std::runtime_error("settings asset '" + resourceName() + "' is missing from the resources folder (" +
                                     engine::Resources::folder().string() + ")");
        IsInitialized = true;
        asset->OnInitialized();
    }

    /// Logs "<Nickname> Initialized" in blue. Overrides call the base first.
    void OnInitialized() override {
        engine::Debug::Log(String::color(String::format("{0} Initialized", Nickname()), engine::Color::blue()));
    }

protected:
    ScriptableSingleton() { EnsureRegistered(); }

private:
    static bool EnsureRegistered() { return registered_; }
    static bool Register() {
        engine::Resources::RegisterAsset(resourceName(), [] { (void)instance(); });
        engine::RegisterStaticReset([] {
            _instance = nullptr;
            IsInitialized = false;
        });
        return true;
    }
    // Instantiated with the first use of T's instance() or constructor, and initialised before
    // main: that is how each settings type enters the start-up check without a list to maintain.
    static inline const bool registered_ = Register();
};

}  // namespace Tamsel
