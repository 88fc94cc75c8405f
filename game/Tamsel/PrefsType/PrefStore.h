#pragma once
#include <string>

#include "game/Tamsel/File/Serializable.h"
#include "game/Tamsel/PrefsType/BoolPrefs.h"
#include "game/Tamsel/PrefsType/Color32Prefs.h"
#include "game/Tamsel/PrefsType/ColorPrefs.h"
#include "game/Tamsel/PrefsType/FloatPrefs.h"
#include "game/Tamsel/PrefsType/IntPrefs.h"
#include "game/Tamsel/PrefsType/QuaternionPrefs.h"
#include "game/Tamsel/PrefsType/SpritePrefs.h"
#include "game/Tamsel/PrefsType/StringPrefs.h"
#include "game/Tamsel/PrefsType/Vector2Prefs.h"
#include "game/Tamsel/PrefsType/Vector3Prefs.h"

namespace Tamsel {

/// Typed preferences kept in a save record (file "(Tamsel.PrefStore).ea") instead of the
/// platform's preference store: ten tables, one per value type. The static operations work on
/// `PrefStore::instance()`; changes reach the disk when the store saves the record (at quit, and
/// at pause by setting). Tables without static operations are used through their own
/// `InitKey/HasKey/Get/Set/Delete/Clear`.
class PrefStore : public Serializable<PrefStore> {
public:
    static constexpr const char* kFullTypeName = "Tamsel.PrefStore";

    PrefsType::IntPrefs Int;
    PrefsType::StringPrefs String;
    PrefsType::FloatPrefs Float;
    PrefsType::BoolPrefs Bool;
    PrefsType::QuaternionPrefs Quaternion;
    PrefsType::Vector2Prefs Vector2;
    PrefsType::Vector3Prefs Vector3;
    PrefsType::SpritePrefs Sprite;
    PrefsType::ColorPrefs Color;
    PrefsType::Color32Prefs Color32;

    template <class V>
    void VisitFields(V& v) {
        v.Field("Int", Int)
            .Field("String", String)
            .Field("Float", Float)
            .Field("Bool", Bool)
            .Field("Quaternion", Quaternion)
            .Field("Vector2", Vector2)
            .Field("Vector3", Vector3)
            .Field("Sprite", Sprite)
            .Field("Color", Color)
            .Field("Color32", Color32);
    }

    /// A set creates a missing key with the type's zero value first, then overwrites it.
    static void SetInt(const std::string& key, int value);
    /// A get with default creates a missing key holding the default, so a later get with another
    /// default returns the first one.
    static int GetInt(const std::string& key, int defaultValue);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue);
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);

    /// Whether the Int, Float, String, Bool, Vector2, Vector3, Sprite or Color table has `key`
    /// (examined in that order); the Quaternion and Color32 tables are not consulted.
    static bool HasKey(const std::string& key);
    /// Deletes `key` from Int, Float, String, Bool, Vector2, Vector3, Sprite, Color and Color32;
    /// the Quaternion table is not touched.
    static void DeleteKey(const std::string& key);
    /// Clears Int, Bool, Float, String, Vector2, Vector3, Sprite, Color and Color32; the
    /// Quaternion table is not touched.
    static void DeleteAll();
};

}  // namespace Tamsel
