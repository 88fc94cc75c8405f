#pragma once
#include "game/Tamsel/PrefsType/AssetRef.h"

#include "game/Tamsel/PrefsType/KeyValuePair.h"

namespace Tamsel::PrefsType {

/// Preference table of material references, stored as material names. PrefStore has no table of this kind.
class MaterialPrefs : public KeyValuePair<MaterialRef> {
public:
    MaterialPrefs() = default;
};

}  // namespace Tamsel::PrefsType
