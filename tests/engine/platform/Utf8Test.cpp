/*
 * Checks UTF-8 validation through its three forms: a yes or no, the offset of the first bad byte,
 * and a FormatError for callers that cannot go on.
 */
#include "engine/platform/Utf8.h"

#include <gtest/gtest.h>

#include "engine/platform/FormatError.h"

using namespace engine;

TEST(Utf8, Validation) {
    // std::string rather than a char pointer, because one row holds a NUL: its explicit length 10
    // keeps "inside" in the text.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain ascii", true},
        {std::string("nul\0inside", 10), true},
        {"\xc3\xa9", true},               // é
        {"\xe2\x82\xac", true},           // €
        {"\xf0\x9f\x98\x80", true},       // U+1F600
        {"\xf4\x8f\xbf\xbf", true},       // U+10FFFF
        {"\x80", false},                  // lone continuation
        {"\xc3", false},                  // truncated
        {"\xc3\x28", false},              // bad continuation
        {"\xc0\xaf", false},              // overlong '/'
        {"\xe0\x80\xaf", false},          // overlong
        {"\xed\xa0\x80", false},          // surrogate U+D800
        {"\xf4\x90\x80\x80", false},      // above U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"\xff", false},
        {"ok\xe2\x82", false},            // truncated at the end
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidUtf8(text), valid) << ::testing::PrintToString(text);
}

TEST(Utf8, ReportsOffset) {
    // "abc" takes offsets 0 to 2 and the two-byte character 3 and 4, so the bad byte is at 5.
    EXPECT_EQ(FindInvalidUtf8("abc\xc3\xa9\xff"), 5u);
    EXPECT_THROW(RequireValidUtf8("a\xff", "record"), FormatError);
    EXPECT_NO_THROW(RequireValidUtf8("a", "record"));
}
