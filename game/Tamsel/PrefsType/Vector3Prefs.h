#pragma once
#include "engine/math/Vector3.h"

#include "game/Tamsel/PrefsType/KeyValuePair.h"

namespace Tamsel::PrefsType {

/// Preference table of 3D vectors (PrefStore's `Vector3`), stored as {x, y, z}.
class Vector3Prefs : public KeyValuePair<engine::Vector3> {
public:
    Vector3Prefs() = default;
};

}  // namespace Tamsel::PrefsType
