// The generated sound set as the build wrote it: every file decodes, sits at -3 dBFS without
// offset or clicks, and the loops wrap without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"

using engine::AudioClip;

namespace {
struct Expect {
    const char* name;
    double minSeconds, maxSeconds;
    bool loop;
};
constexpr Expect kSet[] = {
    {"Swing", 0.2, 0.8, false},     {"Lose", 1.5, 3.5, false},       {"Win", 1.0, 3.0, false},
    {"Attack", 0.1, 0.5, false},    {"Water", 0.5, 1.5, false},      {"Btn", 0.05, 0.3, false},
    {"BeingAttacked", 0.2, 0.8, false}, {"Warning", 1.9, 2.1, false}, {"ClockSound", 0.03, 0.3, false},
    {"GameOver", 0.8, 3.0, false},  {"GameOver2", 0.8, 3.0, false},  {"CoinFlip", 0.5, 2.0, false},
    {"GameOver1", 0.8, 3.0, false}, {"Spin", 1.0, 1.0, true},       {"MusicHome", 8.0, 16.0, true},
    {"MusicArena", 8.0, 16.0, true},
};
}  // namespace

TEST(GeneratedSoundsTest, EachFileIsCleanAndTheLoopsAreSeamless) {
    for (const Expect& e : kSet) {
        SCOPED_TRACE(e.name);
        const auto clip = AudioClip::FromWavFile(std::string(WOBBET_GENERATED_DIR "/audio/") + e.name + ".wav");
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GE(clip->length(), e.minSeconds - 1e-4);
        EXPECT_LE(clip->length(), e.maxSeconds + 1e-4);

        const auto& s = clip->data();
        double peak = 0, sum = 0;
        for (std::int16_t v : s) {
            peak = std::max(peak, std::fabs(v / 32768.0));
            sum += v / 32768.0;
        }
        EXPECT_NEAR(20 * std::log10(peak), -3.0, 0.1);
        EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 1e-3);

        const double first = s.front() / 32768.0, last = s.back() / 32768.0;
        if (e.loop) {
            EXPECT_LT(std::fabs(first - last), 0.02);  // no jump where the loop wraps
        } else {
            EXPECT_LT(std::fabs(first), 0.01);  // fades: no click at either end
            EXPECT_LT(std::fabs(last), 0.01);
        }
    }
}
