#pragma once
#include "engine/math/Color.h"

#include "game/Tamsel/PrefsType/KeyValuePair.h"

namespace Tamsel::PrefsType {

/// Preference table of byte colours (PrefStore's `Color32`), stored as {r, g, b, a} in 0..255.
class Color32Prefs : public KeyValuePair<engine::Color32> {
public:
    Color32Prefs() = default;
};

}  // namespace Tamsel::PrefsType
