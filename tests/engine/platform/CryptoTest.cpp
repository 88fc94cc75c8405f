/*
 * Pins key derivation and AES-256-CBC to outside results, so a change that still round-trips but
 * alters the bytes is caught. The cipher adds no padding of its own: callers supply whole 16-byte
 * blocks and get back any zeros they filled with.
 */
#include "engine/platform/Crypto.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/Base64.h"
#include "engine/platform/FormatError.h"
#include "TestUtil.h"

using namespace engine;
using platform_test::Bytes;
using platform_test::FromHex;
using platform_test::ToHex;

// Expected values below were computed outside the project: PBKDF2 with python3's
// hashlib.pbkdf2_hmac (and checked with `openssl kdf ... PBKDF2`), AES with
// `openssl enc -aes-256-cbc -nopad -K <key> -iv <iv>`.

TEST(Pbkdf2HmacSha1, Rfc6070Vectors) {
    EXPECT_EQ(ToHex(Pbkdf2HmacSha1(Bytes("password"), Bytes("salt"), 1, 20)), "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6");
    EXPECT_EQ(ToHex(Pbkdf2HmacSha1(Bytes("password"), Bytes("salt"), 4096, 20)), "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633");
}

// SHA-1 yields 20 bytes at a time, so 32 bytes need two blocks with the second cut to 12. The
// result is the same key the cipher tests use.
TEST(Pbkdf2HmacSha1, SaveFileKeyShape) {
    // 1000 iterations, 32 bytes: the save files' AES-256 key.
    EXPECT_EQ(ToHex(Pbkdf2HmacSha1(Bytes("unit-test-password20"), Bytes("unit-test-salt-18b"), 1000, 32)),
              "985544c1687c6589ff36d3843b19eebe56524d5a9f24bb7ec2e564ee2b319d78");
}

TEST(Pbkdf2HmacSha1, RejectsBadArguments) {
    // Zero iterations and a zero output length are each tried with everything else valid.
    EXPECT_THROW(Pbkdf2HmacSha1(Bytes("p"), Bytes("s"), 0, 32), std::invalid_argument);
    EXPECT_THROW(Pbkdf2HmacSha1(Bytes("p"), Bytes("s"), 1, 0), std::invalid_argument);
}

class Aes256Cbc : public ::testing::Test {
protected:
    const std::vector<std::uint8_t> key = FromHex("985544c1687c6589ff36d3843b19eebe56524d5a9f24bb7ec2e564ee2b319d78");
    const std::vector<std::uint8_t> iv = Bytes("unit-test-iv-16b");
};

TEST_F(Aes256Cbc, KnownAnswer) {
    auto plain = Bytes(R"({"enableMusic":true,"enableSound":true})");
    // The JSON is 39 bytes, so nine zeros fill it up to three blocks.
    plain.resize(48, 0);
    const auto cipher = Aes256CbcEncrypt(key, iv, plain);
    EXPECT_EQ(ToHex(cipher),
              "280ee55843168639f6383f26ed64e2bc2029063a17685cebf78d53483c1a5f81"
              "0c6068f5f54430e8c6b422088ef92000");
    EXPECT_EQ(Base64Encode(cipher), "KA7lWEMWhjn2OD8m7WTivCApBjoXaFzr941TSDwaX4EMYGj19UQw6Ma0IgiO+SAA");
    // The decrypted data still ends in those nine zeros; stripping them is left to the caller.
    EXPECT_EQ(Aes256CbcDecrypt(key, iv, cipher), plain);
}

TEST_F(Aes256Cbc, AlignedInputGetsNoExtraBlock) {
    // This text is exactly 32 bytes. PKCS#7 padding would add a third block, but the expected
    // output stays at 32 bytes, and empty input stays empty.
    const auto cipher = Aes256CbcEncrypt(key, iv, Bytes(R"({"result0":1234,"result1":67890})"));
    EXPECT_EQ(ToHex(cipher), "215cfcb0f726f5c13334bcc4fe0e2c2b9ee5b93a4de794fa626482d0ef9f1103");
    EXPECT_TRUE(Aes256CbcEncrypt(key, iv, {}).empty());
}

TEST_F(Aes256Cbc, RejectsBadLengths) {
    const auto block = std::vector<std::uint8_t>(16, 1);
    // Lengths on either side of one block, and one short of two.
    for (std::size_t n : {1u, 15u, 17u, 31u}) {
        const std::vector<std::uint8_t> data(n, 7);
        EXPECT_THROW(Aes256CbcEncrypt(key, iv, data), FormatError) << n;
        EXPECT_THROW(Aes256CbcDecrypt(key, iv, data), FormatError) << n;
    }
    // A wrong key or IV size is the caller's mistake and raises invalid_argument, while bad data
    // raises FormatError. The data here is one valid block, so it cannot be the cause.
    EXPECT_THROW(Aes256CbcEncrypt(std::vector<std::uint8_t>(16, 0), iv, block), std::invalid_argument);
    EXPECT_THROW(Aes256CbcDecrypt(key, std::vector<std::uint8_t>(15, 0), block), std::invalid_argument);
}
