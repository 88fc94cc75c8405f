/*
 * Checks that Base64 text encodes and decodes exactly, and that the decoder refuses malformed
 * input with a FormatError that gives the position.
 */
#include "engine/platform/Base64.h"

#include <gtest/gtest.h>

#include "engine/platform/FormatError.h"
#include "TestUtil.h"

using namespace engine;
using platform_test::Bytes;

TEST(Base64, Rfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, coded] : cases) {
        EXPECT_EQ(Base64Encode(std::string_view(plain)), coded) << plain;
        EXPECT_EQ(Base64Decode(coded), Bytes(plain)) << coded;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> all(256);
    // 256 bytes make 85 groups of three and one byte over, so the padded ending is exercised too.
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(255 - i);
    const std::string text = Base64Encode(all);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(Base64Decode(text), all);
}

TEST(Base64, RejectsMalformedText) {
    // In "Zh==" the h is 33, binary 100001, and its low four bits belong to no byte; the g of
    // "Zg==" leaves them zero. The last entry is four bytes long, so its length passes and the
    // non-ASCII bytes must be refused.
    const char* bad[] = {
        "Zg",        // not a multiple of 4
        "Zg=",       // padding cut short
        "Zm9v\n",    // line break
        "Zm 9",      // space
        "Zm9-",      // URL-safe alphabet
        "Z===",      // three padding characters
        "=Zm9",      // padding first
        "Zg==Zm9v",  // padding before the end
        "Zh==",      // non-zero unused bits
        "Zm9=",      // non-zero unused bits
        "Zm\xc3\xa9",
    };
    for (const char* text : bad) EXPECT_THROW(Base64Decode(text), FormatError) << text;
}

TEST(Base64, ErrorSaysWhere) {
    try {
        // The star is at offset 5 counted from 0 over the whole text, not at 1 within its group of
        // four.
        Base64Decode("Zm9vY*==");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("offset 5"), std::string::npos) << e.what();
    }
}
