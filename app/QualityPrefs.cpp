/*
 * Carries picture quality between the saved preferences and the renderer, with the chosen mode
 * kept as text and the automatic tier as a number under separate keys.
 */
#include "app/QualityPrefs.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"
#include "game/Tamsel/PrefsType/PrefStore.h"

namespace app {

namespace {
constexpr const char* kChoiceKey = "graphicsQuality";
constexpr const char* kAutoTierKey = "graphicsAutoTier";
}  // namespace

void ApplyStoredQualityChoice(engine::Engine&) {
    // Only a stored choice is read: a fresh install's preferences gain nothing here.
    if (!Tamsel::PrefStore::instance()->String.HasKey(kChoiceKey)) return;
    engine::QualityMode mode = engine::QualityMode::Auto;
    // Text that does not parse leaves the renderer's mode untouched.
    if (engine::ParseQualityMode(Tamsel::PrefStore::GetString(kChoiceKey, "auto"), mode)) {
        engine::RenderSystem::Get().SetQualityMode(mode);
    }
}

engine::QualityTier StoredAutoQuality() {
    if (!Tamsel::PrefStore::instance()->Int.HasKey(kAutoTierKey)) return engine::QualityTier::High;
    // Clamping comes before the cast: a stored 7 becomes 3 and -2 becomes 0.
    const int t = std::clamp(Tamsel::PrefStore::GetInt(kAutoTierKey, 3), 0, 3);
    return static_cast<engine::QualityTier>(t);
}

void StoreAutoQuality(engine::QualityTier tier) {
    // The enum's number is what gets saved, so renumbering the tiers would change what existing
    // preferences mean.
    Tamsel::PrefStore::SetInt(kAutoTierKey, static_cast<int>(tier));
}

}  // namespace app
