/*
 * Reads and writes the player's settings and puts the volumes on the audio sources. Each setter
 * stores its value and ends in Changed, which saves, reapplies the volumes and raises onChanged.
 * The getters keep no copy of their own but ask the store, the screen or the renderer at each
 * call.
 */
#include "game/App/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Tamsel/Audio/MusicState.h"
#include "game/Tamsel/PrefsType/PrefStore.h"

using Tamsel::PrefStore;

namespace {
// Reads leave a missing key missing (a get with a default would store the default).
bool Flag(const char* key) { return PrefStore::HasKey(key) && PrefStore::GetBool(key, false); }
float Volume(const char* key) {
    if (!PrefStore::HasKey(key)) return 1.0f;
    const float v = PrefStore::GetFloat(key, 1.0f);
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}
void Changed() {
    PrefStore::Save();
    GameSettings::ApplyVolumes();
    GameSettings::onChanged.Invoke();
}
}  // namespace

float GameSettings::soundVolume() {
    return Volume("soundVolume");
}
float GameSettings::musicVolume() {
    return Volume("musicVolume");
}
bool GameSettings::fullscreen() {
    return engine::Screen::fullScreen();
}
bool GameSettings::reduceMotion() {
    return Flag("reduceMotion");
}
bool GameSettings::colorBlindAid() {
    return Flag("colorBlindAid");
}
bool GameSettings::showFps() {
    return Flag("showFps");
}

engine::QualityMode GameSettings::graphicsQuality() {
    engine::QualityMode mode = engine::QualityMode::Auto;
    // The stored word counts only if it exists and parses; otherwise the answer is the mode the
    // renderer holds.
    if (PrefStore::instance()->String.HasKey("graphicsQuality") &&
        engine::ParseQualityMode(PrefStore::GetString("graphicsQuality", "auto"), mode))
        return mode;
    return engine::RenderSystem::Get().qualityMode();
}

void GameSettings::SetGraphicsQuality(engine::QualityMode mode) {
    PrefStore::SetString("graphicsQuality", engine::ToString(mode));
    engine::RenderSystem::Get().SetQualityMode(mode);
    Changed();
}

void GameSettings::SetSoundVolume(float v) {
    PrefStore::SetFloat("soundVolume", std::clamp(std::isfinite(v) ? v : 1.0f, 0.0f, 1.0f));
    Changed();
}
void GameSettings::SetMusicVolume(float v) {
    PrefStore::SetFloat("musicVolume", std::clamp(std::isfinite(v) ? v : 1.0f, 0.0f, 1.0f));
    Changed();
}
void GameSettings::SetFullscreen(bool on) {
    // The window layer switches (F11 does the same) and reports what it reached; the window
    // runner keeps the state in `fullscreen` for the next launch.
    engine::Screen::SetFullscreen(on);
    // Stores the state read back from the screen, not `on`, so a switch that did not happen is not
    // remembered as done.
    PrefStore::SetBool("fullscreen", engine::Screen::fullScreen());
    Changed();
}
void GameSettings::SetReduceMotion(bool on) {
    PrefStore::SetBool("reduceMotion", on);
    Changed();
}
void GameSettings::SetColorBlindAid(bool on) {
    PrefStore::SetBool("colorBlindAid", on);
    Changed();
}
void GameSettings::SetShowFps(bool on) {
    PrefStore::SetBool("showFps", on);
    Changed();
}

// Repeated calls must not compound, so each music source's volume is remembered when first seen
// and later results start from it. With a base of 0.8, settings of 0.5 and then 1 give 0.4 and
// then 0.8 again.
void GameSettings::ApplyVolumes() {
    // Each music source's own volume, as content set it, by instance id.
    static std::unordered_map<std::uint64_t, float> base;
    // A function-local static is initialized once, so the reset is registered a single time
    // however often this method runs.
    static const bool reset = [] {
        engine::RegisterStaticReset([] { base.clear(); });
        return true;
    }();
    (void)reset;
    const float sound = soundVolume(), music = musicVolume();
    if (engine::AudioSource* fx = Tamsel::Audio::soundEffect()) fx->SetVolume(sound);
    std::vector<engine::AudioSource*> musics;
    if (engine::AudioSource* m = Tamsel::Audio::backgroundMusic()) musics.push_back(m);
    // The background source may turn up here a second time. That changes nothing, as its base is
    // already in the map.
    for (auto* state : engine::FindObjectsOfType<Tamsel::MusicState>(true))
        if (auto* src = state->GetComponent<engine::AudioSource>()) musics.push_back(src);
    for (engine::AudioSource* src : musics) {
        auto it = base.find(src->GetInstanceID());
        // The volume has to be read before the first SetVolume below; afterwards the source holds
        // a scaled value.
        if (it == base.end()) it = base.emplace(src->GetInstanceID(), src->volume()).first;
        src->SetVolume(it->second * music);
    }
}
