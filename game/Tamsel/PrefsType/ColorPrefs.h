#pragma once
#include "engine/math/Color.h"

#include "game/Tamsel/PrefsType/KeyValuePair.h"

namespace Tamsel::PrefsType {

/// Preference table of colours (PrefStore's `Color`), stored as {r, g, b, a}.
class ColorPrefs : public KeyValuePair<engine::Color> {
public:
    ColorPrefs() = default;
};

}  // namespace Tamsel::PrefsType
