#pragma once
#include "game/Tamsel/PrefsType/AssetRef.h"

#include "game/Tamsel/PrefsType/KeyValuePair.h"

namespace Tamsel::PrefsType {

/// Preference table of sprite references (PrefStore's `Sprite`), stored as sprite names that resolve through the sprite registry.
class SpritePrefs : public KeyValuePair<SpriteRef> {
public:
    SpritePrefs() = default;
};

}  // namespace Tamsel::PrefsType
