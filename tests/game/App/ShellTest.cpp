// The app shell's components in small headless scenes: the launch loader's countdown, home
// navigation with its button sound, the back button and the mute toggles.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/App/AudioToggle.h"
#include "game/App/BackButton.h"
#include "game/App/Loader.h"
#include "game/App/ShellArt.h"
#include "game/App/UIHome.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Tamsel/Audio/AudioInitiator.h"
#include "tests/game/Audio/AudioWorld.h"

using audio_world::AudioWorld;
using audio_world::Peak;
using engine::GameObject;
using Tamsel::Audio;

namespace {

void Services() { GameObject::Create("Services")->AddComponent<Tamsel::AudioInitiator>(); }

/// The scene names and frames at which `scene` events and `sound` starts were traced, in order.
std::vector<std::string> SceneAndSoundOrder(const AudioWorld& w) {
    std::vector<std::string> out;
    // Scene and sound entries come from the same trace, so their order relative to each other is
    // kept. An entry without "ev" reads as an empty string and is passed over.
    for (auto& j : w.trace) {
        const std::string ev = j.value("ev", "");
        if (ev == "scene") out.push_back("scene " + j["name"].get<std::string>());
        if (ev == "sound") out.push_back("sound " + j["key"].get<std::string>());
    }
    return out;
}

/// Registers the "Home" scene: the services and a home screen on "Canvas", kept in `home`.
void RegisterHome(engine::Engine& e, engine::Ref<UIHome>& home) {
    // The builder runs when the scene is loaded, not here, so `home` is empty until then and the
    // caller's variable must outlive the registration.
    e.RegisterScene("Home", [&home] {
        Services();
        home = GameObject::Create("Canvas")->AddComponent<UIHome>();
    });
}

// These are Refs because the tests look at them after a scene switch: a Ref to a destroyed object
// tests false, where a plain pointer would dangle.
struct LaunchParts {
    engine::Ref<Loader> loader;
    engine::Ref<GameObject> popup;
    engine::Ref<engine::Button> policy, accept;
};

/// A launch scene in the shape of the shipped one: the popup (inactive) with its two buttons and
/// the loader on its own root object.
LaunchParts& BuildLaunch(LaunchParts& parts) {
    Services();
    auto* canvas = ShellArt::Canvas("PopupCanvas", 0, false);
    auto* popup = GameObject::Create<engine::RectTransform>("PolicyPopup", canvas->transform());
    parts.policy = ShellArt::BigButton("PolicyButton", popup->transform(), "Policy", ShellIcon::Shield,
                                       engine::Color::white(), {0.5f, 0.5f}, {0, 200}, {600, 150});
    parts.accept = ShellArt::BigButton("AcceptPolicyButton", popup->transform(), "Accept", ShellIcon::Play,
                                       engine::Color::white(), {0.5f, 0.5f}, {0, -200}, {600, 150});
    // The popup starts hidden, and the loader shows it when the policy has not been accepted. With
    // a stored acceptance it has to stay hidden for the whole countdown.
    popup->SetActive(false);
    parts.popup = popup;
    auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    loader->policyPopup = popup;
    loader->policyBtn = parts.policy.get();
    loader->acceptPolicyBtn = parts.accept.get();
    loader->policyUrl = "https://www.example.com/privacy";
    loader->sceneToLoad = "Next";
    parts.loader = loader;
    return parts;
}

}  // namespace

TEST(Loader, CountdownRunsOnRealTimeWhileTheGameIsFrozen) {
    AudioWorld w;
    { std::ofstream(w.data / "(Loader+Data).ea") << R"({"isPolicyAccepted":true})"; }
    // The block above closes its stream at the brace, so the stored acceptance is fully written
    // before the world starts.
    auto& e = w.Start();
    LaunchParts parts;
    e.RegisterScene("Launch", [&] { BuildLaunch(parts); });
    e.RegisterScene("Next", [] {});
    e.LoadSceneNow("Launch");
    // With game time stopped, only real time can move the countdown. It lasts two seconds: after
    // 1.95 s the launch scene is still active, and after 2.05 s the next one is.
    engine::Time::timeScale = 0;
    w.StepSeconds(1.95);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Launch");
    EXPECT_FALSE(parts.popup->activeSelf());
    w.StepSeconds(0.1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Next");
    // The loader's object came along; the popup went with its scene.
    ASSERT_TRUE(Loader::instance);
    EXPECT_EQ(Loader::instance, parts.loader);
    EXPECT_FALSE(parts.popup);
    // Destruct clears the instance at once, but the Ref to the component is only checked after a
    // further step, by which time the object itself is gone.
    Loader::instance->Destruct();
    EXPECT_FALSE(Loader::instance);
    w.Step();
    EXPECT_FALSE(parts.loader);
}

TEST(Loader, AcceptanceIsKeptInMemoryAndThePolicyButtonOpensTheAddressOnly) {
    AudioWorld w;
    auto& e = w.Start();
    LaunchParts parts;
    e.RegisterScene("Launch", [&] { BuildLaunch(parts); });
    e.RegisterScene("Next", [] {});
    e.LoadSceneNow("Launch");
    w.Step();
    ASSERT_TRUE(parts.popup->activeSelf());
    // Opening the policy is not accepting it: the address is opened once and the popup stays up.
    w.During([&] { parts.policy->onClick.Invoke(); });
    auto opens = w.Events("open");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0]["url"], "https://www.example.com/privacy");
    EXPECT_TRUE(parts.popup->activeSelf());

    // A non-web address set in a scene never reaches the browser.
    parts.loader->policyUrl = "file:///etc/passwd";
    w.During([&] { parts.policy->onClick.Invoke(); });
    EXPECT_EQ(w.Events("open").size(), 1u);

    // Five seconds is well past the two-second countdown, so the loader must be waiting for an
    // answer as long as the popup is open.
    w.StepSeconds(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Launch");
    w.During([&] { parts.accept->onClick.Invoke(); });
    EXPECT_TRUE(Loader::Data::instance()->isPolicyAccepted);
    EXPECT_FALSE(parts.popup->activeSelf());
    // After the acceptance the usual two seconds apply, with 0.05 s to spare.
    w.StepSeconds(2.05);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Next");
}

TEST(Home, ButtonSoundStartsBeforeTheSwitchAndOutlivesIt) {
    AudioWorld w;
    auto& e = w.Start();
    engine::Ref<UIHome> home;
    RegisterHome(e, home);
    // The target scene brings an AudioInitiator of its own, as Home does, so the click also has to
    // survive the arrival of a second one.
    e.RegisterScene("Spinner", [] { Services(); });
    e.LoadSceneNow("Home");
    w.Step();
    w.During([&] { home->LoadScene("Spinner"); });
    // The sound has to be started before the switch, while the home screen that asks for it still
    // exists.
    EXPECT_EQ(SceneAndSoundOrder(w), (std::vector<std::string>{"scene Home", "sound Btn", "scene Spinner"}));
    // The sound-effect source lives on in the new scene and the click is still heard.
    w.Step(3);
    ASSERT_NE(Audio::soundEffect(), nullptr);
    EXPECT_TRUE(Audio::soundEffect()->isPlaying());
    // A source can report that it is playing and still be silent, so a short stretch of the real
    // mix is measured as well.
    EXPECT_GT(Peak(w.Mix(0.03)), 0.01);
    EXPECT_TRUE(w.errors.empty());
}

// Neither "CoinFlip" nor any arena level is registered here. Both requests must be refused before
// the button sound starts, each leaving one error and the home scene in place.
TEST(Home, AModeNotInTheBuildLogsAnErrorAndStays) {
    AudioWorld w;
    auto& e = w.Start();
    engine::Ref<UIHome> home;
    RegisterHome(e, home);
    e.LoadSceneNow("Home");
    w.Step();
    w.During([&] { home->LoadScene("CoinFlip"); });
    w.During([&] { home->LoadRandomLevel(); });
    w.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Home");
    EXPECT_TRUE(w.Events("sound").empty());
    ASSERT_EQ(w.errors.size(), 2u);
    EXPECT_NE(w.errors[0].find("'CoinFlip' is not in this build"), std::string::npos);
    EXPECT_NE(w.errors[1].find("no arena level"), std::string::npos);
}

TEST(Home, ArenaOpensOneOfTheRegisteredLevels) {
    AudioWorld w;
    auto& e = w.Start();
    engine::Ref<UIHome> home;
    e.RegisterScene("Game_3", [] { Services(); });
    e.RegisterScene("Game_7", [] { Services(); });
    RegisterHome(e, home);
    // The list is drawn from the registered scenes, before any of them has been loaded, and it
    // leaves "Home" out.
    EXPECT_EQ(UIHome::ArenaLevels(), (std::vector<std::string>{"Game_3", "Game_7"}));
    e.LoadSceneNow("Home");
    w.Step();
    w.During([&] { home->LoadRandomLevel(); });
    const std::string now = engine::SceneManager::GetActiveScene().name;
    // The level is picked at random, so either of the two is a correct result.
    EXPECT_TRUE(now == "Game_3" || now == "Game_7") << now;
}

TEST(Home, BackButtonPlaysTheButtonSoundAndGoesHomeWithoutAnAdvert) {
    AudioWorld w;
    auto& e = w.Start();
    engine::Ref<engine::Button> back;
    // This Home has no UIHome, since the test ends on arrival and only needs a scene to go to.
    e.RegisterScene("Home", [] { Services(); });
    e.RegisterScene("Spinner", [&] {
        Services();
        back = BackButton::Create(ShellArt::Canvas("Canvas", 0, false)->transform());
    });
    e.LoadSceneNow("Spinner");
    w.Step();
    EXPECT_EQ(back->gameObject()->name, "BackButton");
    w.During([&] { back->onClick.Invoke(); });
    // The same order as on the home screen: first the click, then the switch that takes the
    // button's scene away.
    EXPECT_EQ(SceneAndSoundOrder(w), (std::vector<std::string>{"scene Spinner", "sound Btn", "scene Home"}));
    EXPECT_TRUE(w.Events("ad").empty());
}

TEST(Home, TogglesApplyTheStoredFlagsAtStartAndShowTheState) {
    AudioWorld w;
    { std::ofstream(w.data / "(Tamsel.Audio+Data).ea") << R"({"enableMusic":true,"enableSound":false})"; }
    // The stored flags, music on and sound off, are in place before the start, so the toggles have
    // to pick them up without a click.
    auto& e = w.Start();
    engine::Ref<AudioToggle> sound, music;
    e.RegisterScene("Home", [&] {
        Services();
        auto* canvas = ShellArt::Canvas("Canvas", 0, false)->transform();
        auto make = [&](const char* name, Tamsel::AudioCategory channel) {
            // Both buttons are built with the SoundOn icon, so a SoundOff sprite seen later can
            // only have been put there by the toggle.
            auto* b = ShellArt::RoundButton(name, canvas, ShellIcon::SoundOn, {0.5f, 0}, {0, 200}, 150);
            auto* t = b->gameObject()->AddComponent<AudioToggle>();
            t->channel = channel;
            // The path has to match the names of the child objects that RoundButton creates.
            t->icon = b->transform()->Find("Face/Icon")->gameObject()->GetComponent<engine::Image>();
            t->onSprite = ShellArt::Icon(ShellIcon::SoundOn);
            t->offSprite = ShellArt::Icon(ShellIcon::SoundOff);
            return t;
        };
        sound = make("SoundToggle", Tamsel::AudioCategory::SoundEffect);
        music = make("MusicToggle", Tamsel::AudioCategory::BackgroundMusic);
    });
    e.LoadSceneNow("Home");
    w.Step();
    // Mute is the opposite of the stored flag: enableSound is false, so the effect source is
    // muted.
    EXPECT_TRUE(Audio::soundEffect()->mute());
    EXPECT_FALSE(sound->showsEnabled());
    EXPECT_EQ(sound->icon->sprite, ShellArt::Icon(ShellIcon::SoundOff));
    EXPECT_TRUE(music->showsEnabled());

    // Each click flips its own channel only. Sound goes from off to on and music from on to off,
    // so the flags checked at the end are the reverse of those in the file.
    w.During([&] { sound->GetComponent<engine::Button>()->onClick.Invoke(); });
    EXPECT_FALSE(Audio::soundEffect()->mute());
    EXPECT_TRUE(sound->showsEnabled());
    EXPECT_EQ(sound->icon->sprite, ShellArt::Icon(ShellIcon::SoundOn));
    w.During([&] { music->GetComponent<engine::Button>()->onClick.Invoke(); });
    EXPECT_TRUE(Audio::backgroundMusic()->mute());
    EXPECT_FALSE(music->showsEnabled());
    EXPECT_TRUE(Audio::Data::instance()->enableSound);
    EXPECT_FALSE(Audio::Data::instance()->enableMusic);
}
