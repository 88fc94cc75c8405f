/*
 * Reads single preferences by type, asking the typed table whether the key exists before fetching
 * it, so an absent key yields the default without a fetch.
 */
#include "game/PartyTools/PartyPrefs.h"

#include "game/Tamsel/PrefsType/PrefStore.h"

using Tamsel::PrefStore;

bool PartyPrefs::Flag(const std::string& key) {
    return PrefStore::instance()->Bool.HasKey(key) && PrefStore::GetBool(key, false);
}

int PartyPrefs::Number(const std::string& key, int fallback) {
    return PrefStore::instance()->Int.HasKey(key) ? PrefStore::GetInt(key, fallback) : fallback;
}

std::string PartyPrefs::Words(const std::string& key) {
    return PrefStore::instance()->String.HasKey(key) ? PrefStore::GetString(key, "") : std::string();
}
