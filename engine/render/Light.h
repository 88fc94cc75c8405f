#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType : std::uint8_t { Directional };
enum class LightShadows : std::uint8_t { None, Hard, Soft };

/// The sun: a directional light shining along its transform's forward axis. The first enabled
/// one lights the scene and casts the shadow map.
class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    /// A warm white by default.
    Color color = Color(1.0f, 0.97f, 0.92f, 1.0f);
    /// Multiplies the colour; 1 = full sun.
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    /// How dark shadows are, 0 (none) .. 1 (no light at all). Default 0.55 (soft, casual look).
    float shadowStrength = 0.55f;

    /// The first enabled light on an active object, or null.
    static Light* main();

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace engine
