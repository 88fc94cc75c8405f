#pragma once

#include "game/Tamsel/PrefsType/KeyValuePair.h"

namespace Tamsel::PrefsType {

/// Preference table of 32-bit floats (PrefStore's `Float`), stored through their shortest decimal form.
class FloatPrefs : public KeyValuePair<float> {
public:
    FloatPrefs() = default;
};

}  // namespace Tamsel::PrefsType
