#include "engine/render/RenderSettings.h"

namespace engine {

void RenderSettings::Reset() {
    ambientSkyColor = Color(0.62f, 0.70f, 0.85f, 1);
    ambientEquatorColor = Color(0.55f, 0.55f, 0.58f, 1);
    ambientGroundColor = Color(0.38f, 0.34f, 0.32f, 1);
    ambientIntensity = 1.0f;
    skyTopColor = Color(0.36f, 0.62f, 0.95f, 1);
    skyHorizonColor = Color(0.80f, 0.91f, 1.0f, 1);
}

}  // namespace engine
