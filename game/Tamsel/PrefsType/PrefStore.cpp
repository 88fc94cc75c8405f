/*
 * Forwards static calls to the typed tables of one shared instance. Setters and getters alike run
 * InitKey first, because Set skips an absent key and the lookup throws KeyNotFound for one. The
 * tables are independent, so one key can hold an int and a string at the same time.
 */
#include "game/Tamsel/PrefsType/PrefStore.h"

namespace Tamsel {

void PrefStore::SetInt(const std::string& key, int value) {
    auto* s = instance();
    // Without this step the value of a new key would be lost: SetInt("a", 5) on an empty table
    // appends 0, then overwrites it with 5.
    s->Int.InitKey(key, 0);
    s->Int.Set(key, value);
}

int PrefStore::GetInt(const std::string& key, int defaultValue) {
    auto* s = instance();
    s->Int.InitKey(key, defaultValue);
    // Cannot throw, since InitKey has just ensured the entry exists.
    return s->Int[key];
}

void PrefStore::SetFloat(const std::string& key, float value) {
    auto* s = instance();
    s->Float.InitKey(key, 0.0f);
    s->Float.Set(key, value);
}

float PrefStore::GetFloat(const std::string& key, float defaultValue) {
    auto* s = instance();
    s->Float.InitKey(key, defaultValue);
    return s->Float[key];
}

void PrefStore::SetBool(const std::string& key, bool value) {
    auto* s = instance();
    s->Bool.InitKey(key, false);
    s->Bool.Set(key, value);
}

bool PrefStore::GetBool(const std::string& key, bool defaultValue) {
    auto* s = instance();
    s->Bool.InitKey(key, defaultValue);
    return s->Bool[key];
}

void PrefStore::SetString(const std::string& key, const std::string& value) {
    auto* s = instance();
    s->String.InitKey(key, std::string());
    s->String.Set(key, value);
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) {
    auto* s = instance();
    s->String.InitKey(key, defaultValue);
    return s->String[key];
}

bool PrefStore::HasKey(const std::string& key) {
    auto* s = instance();
    return s->Int.HasKey(key) || s->Float.HasKey(key) || s->String.HasKey(key) || s->Bool.HasKey(key) ||
           s->Vector2.HasKey(key) || s->Vector3.HasKey(key) || s->Sprite.HasKey(key) || s->Color.HasKey(key);
}

// A table without the key ignores the call, so the caller need not know which type the key was
// stored under.
void PrefStore::DeleteKey(const std::string& key) {
    auto* s = instance();
    s->Int.Delete(key);
    s->Float.Delete(key);
    s->String.Delete(key);
    s->Bool.Delete(key);
    s->Vector2.Delete(key);
    s->Vector3.Delete(key);
    s->Sprite.Delete(key);
    s->Color.Delete(key);
    s->Color32.Delete(key);
}

// The tables stay usable afterwards; the next get of a cleared key stores its own default again.
void PrefStore::DeleteAll() {
    auto* s = instance();
    s->Int.Clear();
    s->Bool.Clear();
    s->Float.Clear();
    s->String.Clear();
    s->Vector2.Clear();
    s->Vector3.Clear();
    s->Sprite.Clear();
    s->Color.Clear();
    s->Color32.Clear();
}

}  // namespace Tamsel
