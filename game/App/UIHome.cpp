/*
 * Opens scenes from the home screen. Both ways in end in LoadScene, which checks that the scene is
 * registered before it plays a sound or starts anything, and the random choice draws only from
 * names that already passed the same check.
 */
#include "game/App/UIHome.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/Tamsel/Audio/Audio.h"
#if HAVE_WOBBET_TAMSEL_ADS
#include "game/Tamsel/Ads/AdAssignment.h"
#endif

void UIHome::LoadScene(const std::string& scene) {
    if (!engine::SceneManager::HasScene(scene)) {
        engine::Debug::LogError("UIHome: the scene '" + scene + "' is not in this build yet; staying on the home screen");
        return;
    }
    Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
#if HAVE_WOBBET_TAMSEL_ADS
    Tamsel::AdAssignment::ShowAds();
#endif
    engine::SceneManager::LoadScene(scene);
}

void UIHome::LoadRandomLevel() {
    const auto levels = ArenaLevels();
    if (levels.empty()) {
        engine::Debug::LogError("UIHome: no arena level (Game_0 to Game_9) is in this build yet; staying on the home screen");
        return;
    }
    // The empty list has returned above, so there is at least one index to draw.
    LoadScene(levels[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(levels.size())))]);
}

std::vector<std::string> UIHome::ArenaLevels() {
    std::vector<std::string> out;
    // Gaps are fine: with only Game_2 and Game_7 registered, the list holds those two.
    for (int i = 0; i <= 9; ++i)
        if (std::string name = "Game_" + std::to_string(i); engine::SceneManager::HasScene(name)) out.push_back(name);
    return out;
}
