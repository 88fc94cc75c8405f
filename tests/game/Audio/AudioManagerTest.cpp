// The audio manager in a headless engine: the shipped asset, the two sources made once a run,
// one-shots traced and measured on the in-memory mix, mute flags mirrored and persisted.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Tamsel/Audio/AudioInitiator.h"
#include "game/Tamsel/Audio/AudioState.h"
#include "game/Tamsel/Audio/BGM.h"
#include "game/Tamsel/Audio/MusicState.h"
#include "tests/game/Audio/AudioWorld.h"

using namespace Tamsel;
using audio_world::AudioWorld;
using audio_world::Peak;
using engine::AudioSource;
using engine::GameObject;

namespace {

/// Two scenes, each holding an AudioInitiator (as every scene's services do) plus `extra`.
void RegisterTwoScenes(engine::Engine& e, std::function<void()> extra = {}) {
    // The builder holds its own copy of extra and serves both scenes, so extra runs again when the
    // second scene loads. Variables it captures by reference then point at the newer scene's
    // objects.
    auto build = [extra] {
        GameObject::Create("Services")->AddComponent<AudioInitiator>();
        if (extra) extra();
    };
    e.RegisterScene("First", build);
    e.RegisterScene("Second", build);
}

// Callers may add more components to the returned object, as the BGM test does. Tests that outlast
// the scene build keep the source in an engine::Ref instead of this raw pointer.
GameObject* SourceObject(const char* name, bool withMusicState, bool withAudioState) {
    auto* go = GameObject::Create(name);
    go->AddComponent<AudioSource>();
    if (withMusicState) go->AddComponent<MusicState>();
    if (withAudioState) go->AddComponent<AudioState>();
    return go;
}

}  // namespace

// No scene is loaded here: the asset is reachable as soon as the engine has started, before any
// initiator exists. Row i must belong to the identifier with value i, so reordering the rows fails
// even when all of them are present.
TEST(AudioAsset, ShippedAssetHasOneRowPerIdentifierWithItsGeneratedClip) {
    AudioWorld w;
    w.Start();
    Audio* a = Audio::instance();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->audioList.size(), static_cast<size_t>(kAudioListCount));
    for (int i = 0; i < kAudioListCount; ++i) {
        const auto& row = a->audioList[static_cast<size_t>(i)];
        EXPECT_EQ(row.key, AudioListName(static_cast<AudioList>(i)));
        ASSERT_TRUE(row.clip) << row.key;
        EXPECT_EQ(row.clip->name(), row.key);
        EXPECT_GT(row.clip->length(), 0.05f) << row.key;
    }
}

TEST(AudioManager, FirstInitiatorMakesBothSourcesOnceAndTheyOutliveSceneLoads) {
    AudioWorld w;
    auto& e = w.Start();
    RegisterTwoScenes(e);
    // LoadSceneNow finishes inside the call, so the sources can be checked without a step.
    e.LoadSceneNow("First");
    ASSERT_NE(Audio::soundEffect(), nullptr);
    ASSERT_NE(Audio::backgroundMusic(), nullptr);
    EXPECT_EQ(Audio::soundEffect()->gameObject()->name, "SOUND EFFECT");
    EXPECT_EQ(Audio::backgroundMusic()->gameObject()->name, "BACKGROUND MUSIC");
    // The shipped settings reached the sources; nothing plays.
    EXPECT_TRUE(Audio::backgroundMusic()->loop());
    EXPECT_FALSE(Audio::soundEffect()->loop());
    EXPECT_FALSE(Audio::backgroundMusic()->isPlaying());
    EXPECT_EQ(w.Events("sound").size(), 0u);
    int initLines = 0;
    // Each comparison adds 0 or 1, and the search is for a substring, so text around the message
    // does not matter.
    for (auto& l : w.log) initLines += l.find("----------Audio---------- Initialized") != std::string::npos;
    EXPECT_EQ(initLines, 1);

    // The address is kept so that the later comparison can tell a surviving source from a new one
    // of the same name.
    AudioSource* effect = Audio::soundEffect();
    w.Step();
    engine::SceneManager::LoadScene("Second");
    w.Step(2);
    // The second scene's initiator went away with its object and made no second pair.
    EXPECT_EQ(Audio::soundEffect(), effect);
    EXPECT_EQ(w.CountObjects("SOUND EFFECT"), 1);
    EXPECT_EQ(w.CountObjects("BACKGROUND MUSIC"), 1);
    EXPECT_EQ(w.CountObjects("Services"), 1);  // the first scene's, kept across the load
    EXPECT_EQ(engine::FindObjectsOfType<AudioInitiator>().size(), 1u);
    // The streamed message is evaluated only when the expectation fails, so front() is not reached
    // on an empty list.
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
}

TEST(AudioManager, InitStartsNoPlaybackEvenWithAClipThatPlaysOnAwake) {
    AudioWorld w;
    {
        // The temporary input stream closes at the end of this statement, before the same file is
        // opened for writing below. The edit must also come before Start, which makes the engine
        // that uses the asset.
        auto j = engine::Json::parse(std::ifstream(w.resources / "Audio.json"));
        j["musicSetting"]["audioClip"] = "MusicHome";
        j["musicSetting"]["playOnAwake"] = true;
        std::ofstream(w.resources / "Audio.json") << j.dump();
    }
    auto& e = w.Start();
    RegisterTwoScenes(e);
    e.LoadSceneNow("First");
    w.Step(3);
    // Proves that the edited clip reached the source; without it, silence could simply mean there
    // was nothing to play.
    ASSERT_NE(Audio::backgroundMusic()->clip(), nullptr);
    EXPECT_EQ(Audio::backgroundMusic()->clip()->name(), "MusicHome");
    EXPECT_FALSE(Audio::backgroundMusic()->isPlaying());
}

TEST(AudioManager, PlayTracesEachStartAndOneShotsOverlap) {
    AudioWorld w;
    auto& e = w.Start();
    RegisterTwoScenes(e);
    e.LoadSceneNow("First");
    // Both starts fall at the same moment, so their samples line up and the peaks add.
    w.During([] {
        Audio::Play(AudioList::Attack, 1);
        Audio::Play(AudioList::Attack, 1);
    });
    auto sounds = w.Events("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["key"], "Attack");
    EXPECT_EQ(sounds[0]["volume"], 1);
    // The muted field appears in the trace only for a muted start; the mute test below sees it set
    // to true.
    EXPECT_FALSE(sounds[0].contains("muted"));
    w.Step(3);
    // Three frames at 60 Hz are 0.05 s, the length of the window measured. The later single play
    // is measured after the same three frames, so both peaks come from the same stretch of the
    // clip.
    const double twice = Peak(w.Mix(0.05));
    EXPECT_GT(twice, 0.1);

    // The same sound once, at the same point of the clip, is about half as loud: the second
    // start did not cut the first.
    w.StepSeconds(2);
    w.During([] { Audio::Play(AudioList::Attack, 1); });
    w.Step(3);
    const double once = Peak(w.Mix(0.05));
    // If the second start had replaced the first, the ratio would be near 1 instead of 2.
    EXPECT_NEAR(twice / once, 2.0, 0.1);
}

TEST(AudioManager, AKeyWithoutARowPlaysNothingSilently) {
    AudioWorld w;
    {
        auto j = engine::Json::parse(std::ifstream(w.resources / "Audio.json"));
        auto& rows = j["audioList"];
        // The size is read again on each pass, so the index stays in range after the erase
        // shortens the array.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]["key"] == "Warning") rows.erase(i);
        // A duplicate row for Btn: the first one wins.
        rows.push_back({{"key", "Btn"}, {"clip", "Lose"}});
        std::ofstream(w.resources / "Audio.json") << j.dump();
    }
    auto& e = w.Start();
    RegisterTwoScenes(e);
    e.LoadSceneNow("First");
    w.During([] { Audio::Data::instance(); });  // the sound flag's record, which the first effect reads
    const size_t logBefore = w.log.size();
    w.During([] {
        Audio::Play(AudioList::Warning, 1);
        Audio::Play(AudioList::Btn, 1);
    });
    auto sounds = w.Events("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["key"], "Btn");
    // Neither the missing row nor the duplicate one may write a log line.
    EXPECT_EQ(w.log.size(), logBefore);
}

TEST(AudioManager, MutedSoundRunsInaudiblyAndTheFlagPersistsOnlyThroughQuit) {
    // This world made the temporary folder and deletes it in its destructor. The two later worlds
    // share that folder, so they must be declared after this one, which makes them end first.
    AudioWorld w;
    auto& e = w.Start();
    RegisterTwoScenes(e);
    e.LoadSceneNow("First");
    w.During([] {
        // The flag changes before the play, so the start itself is traced as muted.
        Audio::instance()->ChangeSound(false);
        Audio::Play(AudioList::Attack, 1);
    });
    w.Step(3);
    auto sounds = w.Events("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["muted"], true);
    // Muting leaves the one-shot running; only its output is silent.
    EXPECT_TRUE(Audio::soundEffect()->isPlaying());
    EXPECT_LT(Peak(w.Mix(0.05)), 1e-6);
    EXPECT_TRUE(w.errors.empty());
    // Quit runs the hooks that write the record, whereas Stop would drop the changed flag.
    w.Quit();

    // Next run: the stored flag is read back, and applied only by the load operation.
    AudioWorld again(w.data.parent_path());
    auto& e2 = again.Start();
    RegisterTwoScenes(e2);
    e2.LoadSceneNow("First");
    EXPECT_FALSE(Audio::Data::instance()->enableSound);
    // Reading the record does not touch the source: the flag is already false here while the
    // source is still audible, until LoadSoundState carries it over.
    EXPECT_FALSE(Audio::soundEffect()->mute());
    again.During([] { Audio::instance()->LoadSoundState(); });
    EXPECT_TRUE(Audio::soundEffect()->mute());
    again.During([] { Audio::instance()->ToggleSound(); });
    EXPECT_FALSE(Audio::soundEffect()->mute());
    again.Stop();  // killed: the toggle back is lost

    AudioWorld third(w.data.parent_path());
    third.Start();
    // Still the false written by the first run, because the second run's toggle to true was only
    // in memory.
    EXPECT_FALSE(Audio::Data::instance()->enableSound);
}

TEST(AudioManager, ToggleMusicReachesEnabledMusicStatesOnly) {
    AudioWorld w;
    auto& e = w.Start();
    // The scene builder fills both by reference, so after the second load they refer to that
    // scene's sources.
    engine::Ref<AudioSource> on, off;
    RegisterTwoScenes(e, [&] {
        on = SourceObject("Music A", true, false)->GetComponent<AudioSource>();
        auto* b = SourceObject("Music B", true, false);
        off = b->GetComponent<AudioSource>();
    });
    e.LoadSceneNow("First");
    w.Step();  // starts: both apply the stored flag (music on)
    EXPECT_FALSE(on->mute());
    // Only the component is disabled; its source stays in place, so an unchanged mute flag shows
    // that the component stopped following the event.
    off->GetComponent<MusicState>()->SetEnabled(false);

    std::vector<bool> raised;
    auto token = Audio::onMusicStateChanged.Subscribe([&](bool v) { raised.push_back(v); });
    w.During([] { Audio::instance()->ToggleMusic(); });
    // One toggle raises one event, and it carries the new value: music was on, so listeners get
    // false.
    EXPECT_EQ(raised, std::vector<bool>{false});
    EXPECT_TRUE(on->mute());
    EXPECT_FALSE(off->mute());
    // The shared music source is muted too, although this test gives it no MusicState.
    EXPECT_TRUE(Audio::backgroundMusic()->mute());
    // The listener writes to a local vector and the event is a static member, so it must be
    // removed before the vector goes out of scope.
    Audio::onMusicStateChanged.Unsubscribe(token);

    // A MusicState in a newly loaded scene applies the stored flag at its start.
    engine::SceneManager::LoadScene("Second");
    w.Step(2);
    ASSERT_TRUE(on);
    EXPECT_TRUE(on->mute());
}

TEST(AudioManager, AudioStateTakesTheStoredFlagAndFollowsSoundEvents) {
    AudioWorld w;
    {
        // Writes the record by hand before the engine starts, so the run begins with sound off
        // without an earlier world having to save it.
        std::ofstream(w.data / "(Tamsel.Audio+Data).ea") << R"({"enableMusic":true,"enableSound":false})";
    }
    auto& e = w.Start();
    engine::Ref<AudioSource> src;
    RegisterTwoScenes(e, [&] { src = SourceObject("Crowd", false, true)->GetComponent<AudioSource>(); });
    e.LoadSceneNow("First");
    // This step runs the component's start, which applies the stored flag.
    w.Step();
    EXPECT_TRUE(src->mute());  // sound was already off when the source opened
    w.During([] { Audio::instance()->ChangeSound(true); });
    EXPECT_FALSE(src->mute());
    w.During([] { Audio::instance()->ChangeSound(false); });
    EXPECT_TRUE(src->mute());
    src->GetComponent<AudioState>()->SetEnabled(false);
    w.During([] { Audio::instance()->ChangeSound(true); });
    // A disabled component keeps the last state it applied: the flag is on again, yet the source
    // stays muted.
    EXPECT_TRUE(src->mute());
}

TEST(AudioManager, PlayBeforeAnyInitiatorIsAClearError) {
    AudioWorld w;
    // Starts the engine without a scene, so the audio asset exists but its two sources do not.
    w.Start();
    try {
        Audio::Play(AudioList::Btn, 1);
        // FAIL records the failure and returns from the test, so reaching it does not depend on
        // the catch below.
        FAIL() << "expected an error";
    } catch (const std::logic_error& err) {
        // The message has to name the component that is missing from the scene.
        EXPECT_NE(std::string(err.what()).find("AudioInitiator"), std::string::npos);
    }
    EXPECT_THROW(Audio::instance()->ToggleMusic(), std::logic_error);
}

TEST(AudioManager, BgmPlaysOneOfItsClipsAndNeedsAtLeastOne) {
    AudioWorld w;
    auto& e = w.Start();
    engine::Ref<AudioSource> src;
    engine::Ref<BGM> empty;
    RegisterTwoScenes(e, [&] {
        auto* go = SourceObject("Music", false, false);
        auto* bgm = go->AddComponent<BGM>();
        // The clips are assigned while the scene is still being built, before the step below
        // starts the component.
        bgm->bgms = {engine::AudioClips::Load("MusicHome"), engine::AudioClips::Load("MusicArena")};
        src = go->GetComponent<AudioSource>();
        auto* bad = SourceObject("Silent", false, false);
        empty = bad->AddComponent<BGM>();
    });
    e.LoadSceneNow("First");
    w.Step();
    // An assertion, because the next line dereferences the clip.
    ASSERT_TRUE(src->isPlaying());
    const std::string name = src->clip()->name();
    // Either clip is accepted, so the test does not depend on which one is picked.
    EXPECT_TRUE(name == "MusicHome" || name == "MusicArena") << name;
    // The component without clips reports an error that the world captures, and the other object
    // still plays. The text must name both the field and the object.
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_NE(w.errors[0].find("'bgms'"), std::string::npos);
    EXPECT_NE(w.errors[0].find("Silent"), std::string::npos);
}
