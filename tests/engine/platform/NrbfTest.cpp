/*
 * Checks the NRBF stream that wraps a single string, byte by byte in hex. NrbfWriteString output
 * is compared with a layout built on kHeader and fed back to NrbfReadString; hand-made streams
 * then show what the reader accepts and that it answers malformed input with FormatError.
 */
#include "engine/platform/Nrbf.h"

#include <gtest/gtest.h>

#include "engine/platform/FormatError.h"
#include "TestUtil.h"

using namespace engine;
using platform_test::FromHex;
using platform_test::ToHex;

namespace {
// 22 bytes, integers little-endian: record type 00, root id 1, header id -1, version 1.0, then
// string record 06 with object id 1. The length prefix, the text and the end record 0b follow.
const std::string kHeader = "00" "01000000" "ffffffff" "01000000" "00000000" "06" "01000000";
}

TEST(Nrbf, LayoutByteByByte) {
    EXPECT_EQ(ToHex(NrbfWriteString("QUJD")), kHeader + "04" + "51554a44" + "0b");
    EXPECT_EQ(ToHex(NrbfWriteString("")), kHeader + "00" + "0b");
}

TEST(Nrbf, LengthPrefixGroups) {
    // Low 7 bits first; the high bit says another byte follows.
    const std::pair<std::size_t, const char*> cases[] = {
        {127, "7f"}, {128, "8001"}, {200, "c801"}, {16383, "ff7f"}, {16384, "808001"}, {2097152, "80808001"},
    };
    // 200 is 1 * 128 + 72: the low group 72 (0x48) gets the high bit and becomes c8, then 01
    // follows.
    for (auto [n, prefix] : cases) {
        const auto s = NrbfWriteString(std::string(n, 'A'));
        // Header, prefix, text and end byte: for 200 characters 22 + 2 + 200 + 1 = 225.
        ASSERT_EQ(s.size(), 22 + std::string_view(prefix).size() / 2 + n + 1) << n;
        EXPECT_EQ(ToHex(std::vector<std::uint8_t>(s.begin() + 22, s.begin() + 22 + std::string_view(prefix).size() / 2)), prefix) << n;
        EXPECT_EQ(s.back(), 0x0B);
        EXPECT_EQ(NrbfReadString(s), std::string(n, 'A')) << n;
    }
}

TEST(Nrbf, ReadsWhatItWrites) {
    for (std::string text : {"", "x", "KA7lWEMWhjn2OD8m7WTivCApBjoXaFzr941TSDwaX4EMYGj19UQw6Ma0IgiO+SAA", "h\xc3\xa9llo"})
        EXPECT_EQ(NrbfReadString(NrbfWriteString(text)), text);
}

TEST(Nrbf, AcceptsAnyRootIdThatMatches) {
    // Another writer may number its objects differently; the root must be the string object.
    EXPECT_EQ(NrbfReadString(FromHex("00" "05000000" "ffffffff" "01000000" "00000000" "06" "05000000" "01" "41" "0b")), "A");
}

TEST(Nrbf, RejectsMalformedStreams) {
    // Each row spoils one aspect of a stream. "ffffffff0f", for instance, is a complete prefix but
    // decodes to 4294967295, above the int32 limit 2147483647; in "c328" the lead byte c3 lacks
    // its continuation byte.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a header", "01" + kHeader.substr(2) + "00" "0b"},
        {"truncated header", kHeader.substr(0, 20)},
        {"version 2.0", "00" "01000000" "ffffffff" "02000000" "00000000" "06" "01000000" "00" "0b"},
        {"root is a class", "00" "01000000" "ffffffff" "01000000" "00000000" "0c" "02000000" "00" "0b"},
        {"string is not the root", "00" "01000000" "ffffffff" "01000000" "00000000" "06" "02000000" "00" "0b"},
        {"object id 0", "00" "00000000" "ffffffff" "01000000" "00000000" "06" "00000000" "00" "0b"},
        {"no length", kHeader},
        {"length runs on", kHeader + "80"},
        {"length of six bytes", kHeader + "808080808001" "0b"},
        {"length above int32", kHeader + "ffffffff0f" "0b"},
        {"length beyond the data", kHeader + "05" "41" "0b"},
        {"no end record", kHeader + "01" "41"},
        {"wrong end record", kHeader + "01" "41" "0c"},
        {"trailing bytes", kHeader + "01" "41" "0b" "00"},
        {"invalid UTF-8", kHeader + "02" "c328" "0b"},
    };
    for (const auto& [what, hex] : cases) EXPECT_THROW(NrbfReadString(FromHex(hex)), FormatError) << what;
}
