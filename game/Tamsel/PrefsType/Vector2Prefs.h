#pragma once
#include "engine/math/Vector2.h"

#include "game/Tamsel/PrefsType/KeyValuePair.h"

namespace Tamsel::PrefsType {

/// Preference table of 2D vectors (PrefStore's `Vector2`), stored as {x, y}.
class Vector2Prefs : public KeyValuePair<engine::Vector2> {
public:
    Vector2Prefs() = default;
};

}  // namespace Tamsel::PrefsType
