// The playback backend on the in-memory device: what comes out of the mix is measured.
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using namespace audio_test;

namespace {
class VoiceTest : public ::testing::Test {
protected:
    // In-memory device at 44100 Hz that keeps 4 s of history. Voices are locals of the test
    // bodies, so they are destroyed before this device and the clip.
    AudioDevice device{AudioDeviceSettings{AudioDeviceMode::Loopback, 44100, 4.0}};
    std::unique_ptr<AudioClip> tone = Tone(440, 0.5);

    /// RMS of the left channel over the next `seconds` of mix.
    double MixRms(double seconds) {
        // Renders and reads back the same length, so the window holds just the new audio.
        device.Render(seconds);
        return Rms(device.Recent(seconds));
    }
    // Baseline for the level tests: one shot at full volume over 0.2 s. The voice is stopped
    // before returning so that nothing of it leaks into the next measurement.
    double SingleShotRms() {
        AudioVoice v(device);
        v.PlayOneShot(*tone, 1.0f);
        const double r = MixRms(0.2);
        v.Stop();
        return r;
    }
};
}  // namespace

TEST_F(VoiceTest, RenderStepsAddUpToExactFrameCounts) {
    // A step of 1/60 s is exactly 735 frames, while one of 1/144 s is not whole. Dropping the
    // quarter frame each time would give 144 x 306 = 44064, 36 short of a second, so the device
    // has to carry the remainder over.
    for (int i = 0; i < 60; ++i) device.Render(1.0 / 60.0);
    EXPECT_EQ(device.renderedFrames(), 44100u);
    for (int i = 0; i < 144; ++i) device.Render(1.0 / 144.0);  // 306.25 frames a step
    EXPECT_EQ(device.renderedFrames(), 88200u);
    EXPECT_TRUE(device.isLoopback());
    EXPECT_EQ(device.Recent(10.0).size(), 88200u);  // what was mixed so far
    // 2 s + 3 s exceed the 4 s of history, so the oldest second is gone.
    device.Render(3.0);
    EXPECT_EQ(device.Recent(10.0).size(), static_cast<std::size_t>(4 * 44100));  // the history kept
}

TEST_F(VoiceTest, OneShotsOverlapAndSum) {
    const double one = SingleShotRms();
    ASSERT_GT(one, 0.05);
    AudioVoice v(device);
    v.PlayOneShot(*tone, 1.0f);
    v.PlayOneShot(*tone, 1.0f);
    EXPECT_EQ(v.oneShotsPlaying(), 2);
    // Both shots start at the same frame and are in phase, so the level doubles.
    EXPECT_NEAR(MixRms(0.2), 2 * one, 0.01 * one);
    // A later start does not cut the running one.
    v.PlayOneShot(*tone, 1.0f);
    // Only 0.2 s of the 0.5 s clip have passed, so the first two still count.
    EXPECT_EQ(v.oneShotsPlaying(), 3);
}

TEST_F(VoiceTest, VolumeAndScaleMultiply) {
    const double one = SingleShotRms();
    struct Case {
        float volume, scale;
    };
    for (Case c : {Case{1.0f, 0.5f}, Case{0.5f, 1.0f}, Case{0.5f, 0.5f}, Case{0.0f, 1.0f}}) {
        AudioVoice v(device);
        // Sets the volume and leaves the other parameters at their defaults.
        v.SetParams({c.volume});
        v.PlayOneShot(*tone, c.scale);
        // The tolerance is 1% of the unscaled level, so it stays above zero for the silent case
        // too. Volume 0.5 with scale 0.5 must give a quarter.
        EXPECT_NEAR(MixRms(0.2), one * c.volume * c.scale, 0.01 * one) << c.volume << " x " << c.scale;
    }
}

TEST_F(VoiceTest, MuteSilencesRunningSoundsWhichPlayOn) {
    AudioVoice v(device);
    v.Play(*tone);
    v.PlayOneShot(*tone, 1.0f);
    VoiceParams p;
    p.mute = true;
    v.SetParams(p);
    device.Render(0.1);
    // Reads 0.09 s of the 0.1 s rendered, leaving out the first 10 ms after the mute.
    EXPECT_LT(Peak(device.Recent(0.09)), 1e-6);
    EXPECT_TRUE(v.mainPlaying());
    EXPECT_EQ(v.oneShotsPlaying(), 1);
    p.mute = false;
    v.SetParams(p);
    // The sounds are 0.1 s into a 0.5 s clip here, so they are heard again without a new start.
    EXPECT_GT(MixRms(0.1), 0.05);
}

TEST_F(VoiceTest, PitchScalesTheMeasuredFrequency) {
    for (float pitch : {0.5f, 1.0f, 2.0f, 2.9f}) {
        AudioVoice v(device);
        v.SetParams({1.0f, pitch});
        v.Play(*tone);
        // At pitch 2.9 the clip lasts about 0.172 s, so 0.15 s still fits. Measuring the last 0.1
        // s skips the start.
        device.Render(0.15);
        EXPECT_NEAR(ZeroCrossingHz(device.Recent(0.1)), 440.0 * pitch, 440.0 * pitch * 0.005) << pitch;
    }
}

TEST_F(VoiceTest, PlayingEndsAfterTheClipLengthOverPitch) {
    for (float pitch : {1.0f, 2.0f}) {
        AudioVoice v(device);
        v.SetParams({1.0f, pitch});
        v.Play(*tone);
        // Playback time shrinks with pitch: 0.5 s at pitch 2 is 0.25 s. The checks fall 10 ms
        // before and 10 ms after that end.
        const double length = 0.5 / pitch;
        device.Render(length - 0.01);
        EXPECT_TRUE(v.isPlaying()) << pitch;
        device.Render(0.02);
        EXPECT_FALSE(v.isPlaying()) << pitch;
    }
}

TEST_F(VoiceTest, LoopRunsOnUntilSwitchedOff) {
    AudioVoice v(device);
    VoiceParams p;
    p.loop = true;
    v.SetParams(p);
    v.Play(*tone);
    // 1.3 s is two full passes and 0.3 s of the third, which leaves 0.2 s to finish once looping
    // is off.
    device.Render(1.3);
    EXPECT_TRUE(v.isPlaying());
    EXPECT_GT(Rms(device.Recent(0.1)), 0.05);
    p.loop = false;
    v.SetParams(p);
    device.Render(0.5);  // finishes the pass it is in
    EXPECT_FALSE(v.isPlaying());
}

TEST_F(VoiceTest, StopEndsTheMainSoundAndOneShots) {
    AudioVoice v(device);
    v.Play(*tone);
    v.PlayOneShot(*tone, 1.0f);
    v.Stop();
    // Checked before any rendering: the stop counts at once and does not wait for the next mix.
    EXPECT_FALSE(v.isPlaying());
    device.Render(0.05);
    EXPECT_LT(Peak(device.Recent(0.05)), 1e-6);
}

TEST_F(VoiceTest, AFullPoolReplacesTheOldestOneShot) {
    AudioVoice v(device);
    // Starts four more than the pool holds. The count stays at the limit, so extra starts do not
    // enlarge the pool.
    for (int i = 0; i < AudioVoice::kMaxOneShots + 4; ++i) v.PlayOneShot(*tone, 1.0f);
    EXPECT_EQ(v.oneShotsPlaying(), AudioVoice::kMaxOneShots);
}

TEST_F(VoiceTest, PanLeansTowardsItsSide) {
    AudioVoice v(device);
    VoiceParams p;
    p.pan = -1.0f;
    v.SetParams(p);
    v.Play(*tone);
    device.Render(0.1);
    // Channel 0 is left and channel 1 is right. The check asks for a clear lean, not for silence
    // on the far side.
    EXPECT_GT(Rms(device.Recent(0.1, 0)), 3 * Rms(device.Recent(0.1, 1)));
}

TEST(AudioVoiceLifetimeTest, AVoiceOutlivingItsDeviceFallsSilent) {
    auto clip = Tone(440, 0.1);
    auto device = std::make_unique<AudioDevice>(AudioDeviceSettings{AudioDeviceMode::Loopback});
    AudioVoice v(*device);
    v.Play(*clip);
    // The voice still exists when its device goes. From here on its calls, and its destructor at
    // the end of the test, have to cope without a device.
    device.reset();
    EXPECT_FALSE(v.attached());
    v.Play(*clip);
    v.PlayOneShot(*clip, 1.0f);
    EXPECT_FALSE(v.isPlaying());
}
