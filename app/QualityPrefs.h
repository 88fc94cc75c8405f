#pragma once
#include "engine/render/RenderQuality.h"

namespace engine {
class Engine;
}

namespace app {

/// The player's picture-quality choice and what auto quality found on this machine, kept in
/// the typed preferences (`graphicsQuality`: "auto", "high" or "low"; `graphicsAutoTier`).
void ApplyStoredQualityChoice(engine::Engine& eng);
engine::QualityTier StoredAutoQuality();
void StoreAutoQuality(engine::QualityTier tier);

}  // namespace app
