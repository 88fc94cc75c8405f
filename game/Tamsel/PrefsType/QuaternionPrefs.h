#pragma once
#include "engine/math/Quaternion.h"

#include "game/Tamsel/PrefsType/KeyValuePair.h"

namespace Tamsel::PrefsType {

/// Preference table of rotations (PrefStore's `Quaternion`), stored as {x, y, z, w}.
class QuaternionPrefs : public KeyValuePair<engine::Quaternion> {
public:
    QuaternionPrefs() = default;
};

}  // namespace Tamsel::PrefsType
