#pragma once
#include "engine/math/Color.h"

namespace engine {

/// Scene-wide lighting: a three-colour ambient light (sky above, equator, ground below) and the
/// sky gradient cameras clear to. Defaults are bright and soft. Reset when the engine shuts down.
struct RenderSettings {
    static inline Color ambientSkyColor{0.50f, 0.56f, 0.68f, 1};
    static inline Color ambientEquatorColor{0.42f, 0.42f, 0.45f, 1};
    static inline Color ambientGroundColor{0.30f, 0.27f, 0.25f, 1};
    /// Multiplies the ambient colours.
    static inline float ambientIntensity = 1.0f;
    static inline Color skyTopColor{0.36f, 0.62f, 0.95f, 1};
    static inline Color skyHorizonColor{0.80f, 0.91f, 1.0f, 1};

    /// Back to the defaults.
    static void Reset();
};

}  // namespace engine
