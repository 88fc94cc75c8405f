// The AudioSource component in a headless engine: the audio system mixes each frame's simulated
// time, so playback length, mute and overlap are measured on the frame clock.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/AudioJson.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
using namespace audio_test;

namespace {
/// A settings record referring to audio by name, as the audio manager's asset does.
struct SoundRow {
    // Reading a row leaves these empty or pointing at a clip and a group found by name, so a test
    // must check them before dereferencing.
    Ref<AudioClip> clip;
    Ref<AudioMixerGroup> output;
    template <class V>
    void VisitFields(V& v) {
        // The strings are the JSON keys, and "clip" is also what a DataError reports as its field.
        v.Field("clip", clip).Field("output", output);
    }
};

class SourceTest : public ::testing::Test, public wobbet_test::HeadlessWorld {
protected:
    // The base is told not to start the engine. While its constructor runs, the members below do
    // not exist yet and the OnTrace override is not in effect, so Start has to wait for this body.
    // The callback adds the audio system and keeps its pointer for Mix.
    SourceTest() : HeadlessWorld({.startEngine = false}) {
        Start([this](Engine& e) { audio = e.AddSystem<AudioSystem>(); });
    }
    ~SourceTest() override { Stop(); }  // before the clips the sources play go
    AudioSource* NewSource(const char* name = "Speaker") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
    // Reads back the last stretch already mixed and does not advance time, so a test has to Step
    // first. Six frames fill 0.1 s.
    std::vector<float> Mix(double seconds) { return audio->device()->Recent(seconds); }

    // Keeps a copy of each "sound" event in order of arrival, so sounds[i] is the i-th traced
    // start of the test.
    void OnTrace(const Json& j) override {
        if (j["ev"] == "sound") sounds.push_back(j);
    }

    AudioSystem* audio = nullptr;
    std::vector<Json> sounds;
    std::unique_ptr<AudioClip> tone = Tone(440, 0.5);
};
}  // namespace

TEST_F(SourceTest, EveryStartIsTracedWithKeyVolumeAndMute) {
    AudioSource* src = NewSource();
    src->SetClip(tone.get());
    src->SetVolume(0.8f);
    src->Play();
    src->PlayOneShot(tone.get(), 1.0f);
    src->SetMute(true);
    src->PlayOneShot(tone.get(), 0.5f);
    // An ASSERT, because the indexing below would run off the vector if a start had gone untraced.
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0]["key"], "Tone");
    EXPECT_EQ(sounds[0]["volume"].dump(), "0.8");  // shortest form, not 0.800000011920929
    // An audible start leaves the key out instead of writing false.
    EXPECT_FALSE(sounds[0].contains("muted"));
    // A one-shot is traced with its own scale, not with the product: the source volume is 0.8, yet
    // the two scales appear as 1 and 0.5 and not as 0.8 and 0.4.
    EXPECT_EQ(sounds[1]["volume"].dump(), "1");
    EXPECT_EQ(sounds[2]["volume"].dump(), "0.5");
    EXPECT_EQ(sounds[2]["muted"], true);
}

TEST_F(SourceTest, PlayingEndsAfterTheClipLengthOnTheFrameClock) {
    AudioSource* src = NewSource();
    src->SetClip(tone.get());  // 0.5 s = 30 frames
    src->Play();
    // The checks sit on either side of the end at frame 30: 29 frames are 0.483 s and 31 are 0.517
    // s, so rounding at the boundary cannot decide the result.
    Step(29);
    EXPECT_TRUE(src->isPlaying());
    Step(2);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(SourceTest, TwoOneShotsInOneFrameSumWhileAMutedSourceIsSilent) {
    AudioSource* src = NewSource();
    src->PlayOneShot(tone.get());
    // Six frames are exactly the 0.1 s read back, so the window holds the tone from its start and
    // no silence before it.
    Step(6);
    const double one = Rms(Mix(0.1));
    ASSERT_GT(one, 0.05);
    // Together with the six frames above this is 0.6 s, longer than the 0.5 s clip, so the first
    // tone has ended before the pair starts.
    Step(30);
    src->PlayOneShot(tone.get());
    src->PlayOneShot(tone.get());
    Step(6);
    // Two copies started in the same frame are in phase, so their amplitudes add and the RMS
    // doubles. Copies offset from each other would give a different sum. At amplitude 0.4 each,
    // the pair peaks near 0.8 and stays below full scale.
    EXPECT_NEAR(Rms(Mix(0.1)), 2 * one, 0.01 * one);
    Step(30);

    AudioSource* muted = NewSource("Muted");
    muted->SetMute(true);
    muted->PlayOneShot(tone.get());
    Step(6);
    // Mute takes away the output but not the playback: the sound still counts as playing.
    EXPECT_TRUE(muted->isPlaying());
    EXPECT_LT(Peak(Mix(0.1)), 1e-6);
}

TEST_F(SourceTest, PitchIsHeardInTheMix) {
    AudioSource* src = NewSource();
    src->SetClip(tone.get());
    src->SetPitch(2.0f);
    src->Play();
    // Nine frames are 0.15 s, and the last 0.12 s are measured. At pitch 2 the clip lasts 0.25 s,
    // so it is still sounding.
    Step(9);
    EXPECT_NEAR(ZeroCrossingHz(Mix(0.12)), 880.0, 5.0);
    // Changing the pitch reaches the running sound, as the spinner's speed-following sound needs.
    src->SetPitch(0.5f);
    // The first part used 0.3 s of the clip, and the 0.2 s left last 0.4 s at half speed, so
    // twelve frames (0.2 s) do not reach the end. Reading back 0.15 s keeps audio from before the
    // pitch change out of the measurement.
    Step(12);
    EXPECT_NEAR(ZeroCrossingHz(Mix(0.15)), 220.0, 2.0);
}

TEST_F(SourceTest, LoopingClipKeepsPlaying) {
    AudioSource* src = NewSource();
    src->SetClip(tone.get());
    src->SetLoop(true);
    src->Play();
    // 120 frames are 2 s, four times the clip's length.
    Step(120);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_GT(Rms(Mix(0.1)), 0.05);
}

TEST_F(SourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    GameObject* go = GameObject::Create("Music");
    // Deactivated before the component is added, so that play-on-awake, which is on by default,
    // does not start before the clip is set.
    go->SetActive(false);
    AudioSource* src = go->AddComponent<AudioSource>();
    src->SetClip(tone.get());
    EXPECT_FALSE(src->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(sounds.size(), 1u);
    go->SetActive(false);
    EXPECT_FALSE(src->isPlaying());

    // A disabled source refuses to start, says so, and traces nothing.
    src->Play();
    src->PlayOneShot(tone.get());
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(sounds.size(), 1u);
    // Guards log.back(), which must not be called on an empty log.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("disabled audio source"), std::string::npos);
}

TEST_F(SourceTest, ReplacingTheClipStopsTheMainSoundOnly) {
    auto other = Tone(660, 0.5, 0.4, "Other");
    AudioSource* src = NewSource();
    src->SetClip(tone.get());
    src->Play();
    src->PlayOneShot(other.get());
    // The main sound and the one-shot started together and are equally long, so only the one-shot
    // can explain a source that still plays after the next frame.
    src->SetClip(other.get());
    Step();
    EXPECT_TRUE(src->isPlaying());  // the one-shot runs on
    // 32 frames in all outlast the 30 of the one-shot. After that neither the old clip nor the new
    // one is playing.
    Step(31);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(SourceTest, PausedTimeIsNotMixed) {
    AudioSource* src = NewSource();
    src->SetClip(tone.get());
    src->Play();
    Step(6);
    engine().Pause(true);
    // If these 600 ticks were mixed, the 0.5 s clip would be long over. Only the 6 + 6 stepped
    // frames, 0.2 s, may count.
    clock().Tick(600);  // ten seconds in the background
    engine().Pause(false);
    Step(6);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(SourceTest, SettingsClampAndRoundTrip) {
    AudioSource* src = NewSource();
    EXPECT_TRUE(src->playOnAwake());
    EXPECT_EQ(src->priority(), 128);
    EXPECT_FLOAT_EQ(src->reverbZoneMix(), 1.0f);
    // Each value lies outside its range and is pulled to the nearest limit, not rejected: 2
    // becomes 1, -1 becomes 0, 5 becomes 1 and 999 becomes 256.
    src->SetVolume(2.0f);
    src->SetPitch(-1.0f);
    src->SetPanStereo(5.0f);
    src->SetPriority(999);
    EXPECT_FLOAT_EQ(src->volume(), 1.0f);
    EXPECT_FLOAT_EQ(src->pitch(), 0.0f);
    EXPECT_FLOAT_EQ(src->panStereo(), 1.0f);
    EXPECT_EQ(src->priority(), 256);
    src->SetOutputAudioMixerGroup(AudioMixerGroup::Get("SFX"));
    // Asking twice for the same name gives the same group, so groups can be compared directly.
    EXPECT_EQ(src->outputAudioMixerGroup(), AudioMixerGroup::Get("SFX"));
    EXPECT_EQ(src->outputAudioMixerGroup()->name(), "SFX");
}

TEST_F(SourceTest, NamedClipsLoadOnceFromTheAudioFolder) {
    AudioClips::SetFolder(WOBBET_GENERATED_DIR "/audio");
    AudioClip* btn = AudioClips::Load("Btn");
    EXPECT_EQ(btn->name(), "Btn");
    // The second load returns the same pointer, so sources share one clip per name.
    EXPECT_EQ(AudioClips::Load("Btn"), btn);
    EXPECT_TRUE(AudioClips::Exists("Swing"));
    // The path leads back to a clip that exists, yet it is refused: a clip is asked for by plain
    // name, not by path.
    EXPECT_FALSE(AudioClips::Exists("../audio/Btn"));
    for (const char* bad : {"NoSuchSound", "../audio/Btn", "", "a/b"}) {
        try {
            AudioClips::Load(bad);
            ADD_FAILURE() << bad;
        } catch (const AudioError& e) {
            // The message has to quote the name that was asked for, so that a missing sound can be
            // traced to its caller.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + bad + "'"), std::string::npos) << e.what();
        }
    }
    AudioSource* src = NewSource();
    src->PlayOneShot(btn);
    EXPECT_EQ(sounds.back()["key"], "Btn");
}

TEST_F(SourceTest, SettingsReferToClipsAndGroupsByName) {
    AudioClips::SetFolder(WOBBET_GENERATED_DIR "/audio");
    SoundRow row;
    FromJsonText(R"({"clip":"Water","output":"SFX"})", row, "Audio.json");
    ASSERT_TRUE(row.clip);
    EXPECT_EQ(row.clip->name(), "Water");
    EXPECT_EQ(row.output->name(), "SFX");
    EXPECT_EQ(ToJsonText(row), R"({"clip":"Water","output":"SFX"})");
    // The row still holds Water and SFX from the first read, so this shows that reading clears a
    // reference and does not merely leave it unset.
    FromJsonText(R"({"clip":null,"output":""})", row, "Audio.json");
    EXPECT_FALSE(row.clip);
    EXPECT_FALSE(row.output);
    try {
        FromJsonText(R"({"clip":"Wat"})", row, "Audio.json");
        ADD_FAILURE();
    } catch (const DataError& e) {
        // An unknown clip name is reported as a data error with file and field, which points to
        // the entry to correct.
        EXPECT_EQ(e.file(), "Audio.json");
        EXPECT_EQ(e.field(), "clip");
    }
    EXPECT_THROW(FromJsonText(R"({"clip":3})", row, "Audio.json"), DataError);
}
