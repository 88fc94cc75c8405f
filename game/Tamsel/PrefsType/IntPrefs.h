#pragma once

#include "game/Tamsel/PrefsType/KeyValuePair.h"

namespace Tamsel::PrefsType {

/// Preference table of whole numbers (PrefStore's `Int`).
class IntPrefs : public KeyValuePair<int> {
public:
    IntPrefs() = default;
};

}  // namespace Tamsel::PrefsType
