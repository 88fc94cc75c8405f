#pragma once

#include "game/Tamsel/PrefsType/KeyValuePair.h"

namespace Tamsel::PrefsType {

/// Preference table of flags (PrefStore's `Bool`).
class BoolPrefs : public KeyValuePair<bool> {
public:
    BoolPrefs() = default;
};

}  // namespace Tamsel::PrefsType
