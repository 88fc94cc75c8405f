// The asset editor's key helpers and the sound identifiers' names.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Tamsel/Audio/AudioInfo.h"
#include "game/Tamsel/Audio/AudioList.h"

using Tamsel::Audio;
using Tamsel::AudioInfo;
using Tamsel::AudioList;

// A quote takes a directly following s or S with it, so "Player's hit" loses both before its space
// goes. The underscore depends on the first character of the raw input: "1 up" begins with a digit
// and gets one, while "'1up" does not, although its key begins with a digit.
TEST(AudioKey, GetKeyMakesIdentifierSafeKeys) {
    struct Case {
        const char* input;
        const char* key;
    } cases[] = {
        {"Being attacked", "Beingattacked"},
        {"Player's hit", "Playerhit"},
        {"Player\"s hit", "Playerhit"},
        {"Player'S hit", "Playerhit"},     // either case of s
        {"It's snow", "Itsnow"},           // only the s right after the quote goes
        {"1up", "_1up"},
        {"1 up", "_1up"},
        {" 1up", "1up"},                   // began with a space, not a digit
        {"'1up", "1up"},
        {"", ""},
        {"!?", ""},
        {"caf\xc3\xa9 bar", "cafbar"},     // non-ASCII letters are dropped
        {"Btn_Click-2", "BtnClick2"},
        {"BeingAttacked", "BeingAttacked"},
    };
    for (const Case& c : cases) EXPECT_EQ(Audio::GetKey(c.input), c.key) << '"' << c.input << '"';
}

// The space in "Player Hit" comes from the boundary between r and H in the safe key PlayerHit, not
// from the input. A digit starts no new word, so GameOver2 becomes "Game Over2".
TEST(AudioKey, TitleSpacesCamelCaseOfTheSafeKey) {
    struct Case {
        const char* key;
        const char* title;
    } cases[] = {
        {"BeingAttacked", "Being Attacked"},
        {"GameOver2", "Game Over2"},
        {"ClockSound", "Clock Sound"},
        {"Btn", "Btn"},
        {"aBcD", "a Bc D"},
        {"ABC", "ABC"},              // no lower-case letter before an upper-case one
        {"Player's Hit", "Player Hit"},
        {"", ""},
        {"1up", "_1up"},
    };
    for (const Case& c : cases) {
        AudioInfo row;
        row.key = c.key;
        EXPECT_EQ(row.Title(), c.title) << c.key;
    }
}

// The result is true in all three cases, so it does not tell a caller whether the key changed.
TEST(AudioKey, AutoSetNameFillsOnlyAnEmptyKey) {
    auto clip = engine::AudioClip::FromSamples("Being hit 2", std::vector<std::int16_t>(10), 1, 44100);
    AudioInfo empty;
    EXPECT_TRUE(empty.AutoSetName(clip.get()));
    EXPECT_EQ(empty.key, "Beinghit2");

    AudioInfo named;
    named.key = "Win";
    EXPECT_TRUE(named.AutoSetName(clip.get()));
    EXPECT_EQ(named.key, "Win");

    AudioInfo noClip;
    EXPECT_TRUE(noClip.AutoSetName(nullptr));
    EXPECT_EQ(noClip.key, "");
}

TEST(AudioKey, IdentifierNamesRoundTrip) {
    EXPECT_EQ(Tamsel::AudioListName(AudioList::BeingAttacked), "BeingAttacked");
    EXPECT_EQ(Tamsel::AudioListName(AudioList::GameOver1), "GameOver1");
    // Pins the number as well as the name, because the loop below casts plain integers to
    // identifiers.
    EXPECT_EQ(static_cast<int>(AudioList::GameOver1), 12);
    for (int i = 0; i < Tamsel::kAudioListCount; ++i) {
        auto key = static_cast<AudioList>(i);
        auto back = Tamsel::AudioListFromName(Tamsel::AudioListName(key));
        // Stops the test here, since the next line dereferences the optional.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, key);
    }
    // A value that names no identifier yields empty text rather than an error.
    EXPECT_EQ(Tamsel::AudioListName(static_cast<AudioList>(13)), "");
    EXPECT_FALSE(Tamsel::AudioListFromName("btn").has_value());  // case-sensitive
}
