// The settings' typed preferences and what they change, and a pad's held A as a finger.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "game/App/GameSettings.h"
#include "game/App/PadFingers.h"
#include "game/App/SettingsApplier.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Tamsel/Audio/AudioInitiator.h"
#include "game/Tamsel/Audio/MusicState.h"
#include "game/Tamsel/PrefsType/PrefStore.h"
#include "tests/game/Audio/AudioWorld.h"

using audio_world::AudioWorld;
using engine::GameObject;

TEST(Settings, DefaultsAreTheAppAsItWasAndChangesAreKeptAndApplied) {
    AudioWorld w;
    w.Start();
    GameObject::Create("Services")->AddComponent<Tamsel::AudioInitiator>();
    auto* bgm = GameObject::Create("BGM");
    auto* music = bgm->AddComponent<engine::AudioSource>();
    music->SetVolume(0.55f);
    bgm->AddComponent<Tamsel::MusicState>();
    GameObject::Create("Applier")->AddComponent<SettingsApplier>();
    w.Step(2);
    EXPECT_FLOAT_EQ(GameSettings::soundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(GameSettings::musicVolume(), 1.0f);
    EXPECT_FALSE(GameSettings::reduceMotion());
    EXPECT_FALSE(GameSettings::colorBlindAid());
    EXPECT_FALSE(GameSettings::showFps());
    EXPECT_FLOAT_EQ(music->volume(), 0.55f);  // the default changes nothing heard

    GameSettings::SetMusicVolume(0.5f);
    GameSettings::SetSoundVolume(2.0f);  // out of range: clamped
    EXPECT_FLOAT_EQ(music->volume(), 0.275f);
    EXPECT_FLOAT_EQ(GameSettings::soundVolume(), 1.0f);
    GameSettings::SetSoundVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(GameSettings::soundVolume(), 1.0f);
    GameSettings::SetSoundVolume(0.25f);
    ASSERT_NE(Tamsel::Audio::soundEffect(), nullptr);
    EXPECT_FLOAT_EQ(Tamsel::Audio::soundEffect()->volume(), 0.25f);
    GameSettings::SetMusicVolume(1.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.55f);  // back to the source's own volume

    GameSettings::SetShowFps(true);
    w.Step();
    GameObject* fps = GameObject::Find("FpsCanvas");
    ASSERT_NE(fps, nullptr);
    GameSettings::SetShowFps(false);
    EXPECT_FALSE(fps->activeSelf());
    GameSettings::SetReduceMotion(true);
    GameSettings::SetColorBlindAid(true);
    // The agreed keys, in the record that is saved with every change.
    EXPECT_TRUE(Tamsel::PrefStore::GetBool("reduceMotion", false));
    EXPECT_TRUE(Tamsel::PrefStore::GetBool("colorBlindAid", false));
    EXPECT_FLOAT_EQ(Tamsel::PrefStore::GetFloat("soundVolume", 1.0f), 0.25f);
    EXPECT_FALSE(w.Events("file").empty());

    // Picture quality: auto by default; a choice reaches the renderer at once and is stored.
    EXPECT_EQ(GameSettings::graphicsQuality(), engine::QualityMode::Auto);
    EXPECT_FALSE(Tamsel::PrefStore::instance()->String.HasKey("graphicsQuality"));
    GameSettings::SetGraphicsQuality(engine::QualityMode::Low);
    EXPECT_EQ(engine::RenderSystem::Get().qualityMode(), engine::QualityMode::Low);
    EXPECT_EQ(Tamsel::PrefStore::GetString("graphicsQuality", ""), "low");
    EXPECT_EQ(GameSettings::graphicsQuality(), engine::QualityMode::Low);
}

TEST(PadFingers, EachPadsHeldAIsAFingerAtAFreeSpot) {
    AudioWorld w;
    w.Start();
    engine::Screen::SetSize(1080, 1920);
    auto* in = w.engine().GetOrAddSystem<engine::InputSystem>();
    GameObject::Create("Chooser")->AddComponent<PadFingers>();
    w.Step();
    in->PushPadButton(1, engine::PadButton::A, true);
    in->PushPadButton(2, engine::PadButton::A, true);
    in->PushPadButton(3, engine::PadButton::B, true);  // not A: no finger
    w.Step(3);
    ASSERT_EQ(in->touches().size(), 2u);
    const engine::Vector2 a = in->touches()[0].position, b = in->touches()[1].position;
    EXPECT_GT((a - b).magnitude(), 400.0f);  // spread over the table, not on top of each other
    for (auto p : {a, b}) {
        EXPECT_GE(p.x, 0.15f * 1080 - 1);
        EXPECT_LE(p.x, 0.85f * 1080 + 1);
    }
    in->PushPadButton(1, engine::PadButton::A, false);
    w.Step(3);  // seen, lifted, gone
    ASSERT_EQ(in->touches().size(), 1u);
    EXPECT_EQ(in->touches()[0].position, b);
    in->PushPadRemoved(2);  // unplugged: its finger lifts
    w.Step(3);
    EXPECT_TRUE(in->touches().empty());
    engine::Screen::ResetSize();
}
