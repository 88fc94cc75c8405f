// The wheel's own entries: the editor's limits (empty names, duplicates, 2 to 24 entries, the
// 25th refused with a message), pasting one entry per line, and cleaning what is typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/PartyTools/Whirlo/WheelEntries.h"
#include "game/PartyTools/Whirlo/WheelStore.h"

using Whirlo::WheelEntries;

namespace {
// Adds "Entry 1" to "Entry n" through Add itself and expects an empty message each time, so a
// refusal fails here before the calling test goes on. n must stay within 24.
WheelEntries Numbered(int n) {
    WheelEntries e;
    for (int i = 0; i < n; ++i) EXPECT_EQ(e.Add("Entry " + std::to_string(i + 1)), "");
    return e;
}
}  // namespace

TEST(WheelEntries, AddRefusesEmptyNamesAndDuplicatesWithAMessage) {
    WheelEntries e({"Alice", "Bob"});
    struct Case {
        const char* text;
        const char* why;  // "" when added
    } cases[] = {
        {"", "Type a name first"},
        {"   \t ", "Type a name first"},
        {"alice", "\"alice\" is already on the wheel"},
        {"  Bob  ", "\"Bob\" is already on the wheel"},
        {"Carol", ""},
        {"  Dave  the  Great ", ""},
    };
    // The rows share one wheel and run in order. Names are compared after trimming and without
    // regard to case, and the message quotes the trimmed text. Spaces inside a name stay, so Dave
    // keeps both double gaps.
    for (const Case& c : cases) EXPECT_EQ(e.Add(c.text), c.why) << "'" << c.text << "'";
    EXPECT_EQ(e.entries(), (std::vector<std::string>{"Alice", "Bob", "Carol", "Dave  the  Great"}));
    // Renaming follows the same rules, and a name may keep itself.
    EXPECT_EQ(e.Rename(0, "BOB"), "\"BOB\" is already on the wheel");
    EXPECT_EQ(e.Rename(0, ""), "Type a name first");
    // Entry 1 is "Bob", so "bob" collides only with itself. It is accepted and the new spelling
    // replaces the old one.
    EXPECT_EQ(e.Rename(1, "bob"), "");
    EXPECT_EQ(e.Rename(9, "Zed"), "Pick an entry to rename");
    EXPECT_EQ(e.entries()[1], "bob");
}

TEST(WheelEntries, TwentyFourFitAndTheTwentyFifthIsRefused) {
    WheelEntries e = Numbered(24);
    EXPECT_EQ(e.size(), 24);
    EXPECT_EQ(e.Add("One more"), "A wheel holds at most 24 entries");
    EXPECT_EQ(e.size(), 24);
    // A duplicate says so even on a full wheel.
    EXPECT_EQ(e.Add("entry 3"), "\"entry 3\" is already on the wheel");
}

TEST(WheelEntries, AWheelKeepsAtLeastTwoEntries) {
    WheelEntries e = Numbered(3);
    EXPECT_EQ(e.Remove(0), "");
    EXPECT_EQ(e.Remove(0), "A wheel needs at least 2 entries");
    // The wheel is already at its minimum of two here, yet a bad index gets its own message, so
    // the index is checked before the minimum.
    EXPECT_EQ(e.Remove(5), "Pick an entry to delete");
    EXPECT_EQ(e.entries(), (std::vector<std::string>{"Entry 2", "Entry 3"}));
}

TEST(WheelEntries, MoveReordersWithinTheList) {
    WheelEntries e({"A", "B", "C"});
    EXPECT_TRUE(e.Move(0, 1));
    EXPECT_EQ(e.entries(), (std::vector<std::string>{"B", "A", "C"}));
    // The offset is cut off at the front. C goes from index 2 to 0 and the others shift down; a
    // swap would have given C, A, B.
    EXPECT_TRUE(e.Move(2, -5));
    EXPECT_EQ(e.entries(), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_FALSE(e.Move(0, -1));
    EXPECT_FALSE(e.Move(2, 1));
}

TEST(WheelEntries, PasteAddsOneEntryPerLineAndSaysWhatItLeftOut) {
    WheelEntries e({"Alice", "Bob"});
    // Blank lines are skipped without being counted, so the message covers only the four lines
    // with text.
    EXPECT_EQ(e.Paste("Carol\n\n  Dave \nalice\nEve\n"), "Added 3; 1 already on the wheel");
    EXPECT_EQ(e.entries(), (std::vector<std::string>{"Alice", "Bob", "Carol", "Dave", "Eve"}));
    std::string many;
    for (int i = 0; i < 30; ++i) many += "P" + std::to_string(i) + "\n";
    // Five entries leave 24 - 5 = 19 places, and 30 - 19 = 11 lines are left out.
    EXPECT_EQ(e.Paste(many), "Added 19; 11 left out (at most 24 entries)");
    EXPECT_EQ(e.size(), 24);
}

TEST(WheelEntries, CleanKeepsUtf8NamesAndDropsWhatCannotBeShown) {
    EXPECT_EQ(WheelEntries::Clean("  Zoë \xF0\x9F\x8D\x95  "), "Zoë \xF0\x9F\x8D\x95");
    // The literal is split because a hex escape takes in as many hex digits as follow: "\x01B"
    // would be one escape, not a control byte and a B.
    EXPECT_EQ(WheelEntries::Clean("A\x01"
                                  "B\x7F"
                                  "C"),
              "ABC");
    // \xC3 opens a two-byte character but a space follows, and ED A0 80 encodes a surrogate, which
    // UTF-8 forbids. Only those bytes go; the spaces on both sides stay, hence the double gaps.
    EXPECT_EQ(WheelEntries::Clean("bad \xC3 byte \xED\xA0\x80 end"), "bad  byte  end");
    EXPECT_EQ(WheelEntries::Clean(std::string(40, 'x')), std::string(WheelEntries::kMaxLength, 'x'));
    // Cutting counts characters, not bytes.
    std::string umlauts;
    for (int i = 0; i < 40; ++i) umlauts += "ü";
    // "ü" takes two bytes in UTF-8, so a cut by bytes would give half this size.
    EXPECT_EQ(WheelEntries::Clean(umlauts).size(), 2u * WheelEntries::kMaxLength);
    // A stored wheel with bad lines loses them.
    EXPECT_EQ(WheelEntries({"A", "", "a", "B"}).entries(), (std::vector<std::string>{"A", "B"}));
    // An entry containing a space comes back whole, so Join and Split cannot be using a space as
    // the separator.
    EXPECT_EQ(Whirlo::WheelStore::Split(Whirlo::WheelStore::Join({"x y", "z"})),
              (std::vector<std::string>{"x y", "z"}));
}
