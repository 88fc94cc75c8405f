/*
 * Puts the shared ambient and sky values back to the literals the header initialises them with, so
 * both copies must change together.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

void RenderSettings::Reset() {
    ambientSkyColor = Color(0.50f, 0.56f, 0.68f, 1);
    ambientEquatorColor = Color(0.42f, 0.42f, 0.45f, 1);
    ambientGroundColor = Color(0.30f, 0.27f, 0.25f, 1);
    ambientIntensity = 1.0f;
    skyTopColor = Color(0.36f, 0.62f, 0.95f, 1);
    skyHorizonColor = Color(0.80f, 0.91f, 1.0f, 1);
}

}  // namespace engine
