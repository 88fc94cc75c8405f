#pragma once
#include <string>

#include "game/Tamsel/PrefsType/KeyValuePair.h"

namespace Tamsel::PrefsType {

/// Preference table of texts (PrefStore's `String`); a missing text is stored as "".
class StringPrefs : public KeyValuePair<std::string> {
public:
    StringPrefs() = default;
};

}  // namespace Tamsel::PrefsType
