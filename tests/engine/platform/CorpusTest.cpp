// Damaged save files (made by corpus/make-corpus.py with the openssl command line) go through
// the encrypted-form readers; each must be refused with a FormatError, never crash or hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/platform/Base64.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/platform/FormatError.h"
#include "engine/platform/Nrbf.h"
#include "engine/platform/Utf8.h"
#include "TestUtil.h"

using namespace engine;
using platform_test::Bytes;
using platform_test::FromHex;

namespace {

const std::filesystem::path kCorpus = WOBBET_PLATFORM_CORPUS;

std::string ReadEncrypted(const std::filesystem::path& file) {
    static const auto key = FromHex("985544c1687c6589ff36d3843b19eebe56524d5a9f24bb7ec2e564ee2b319d78");
    static const auto iv = Bytes("unit-test-iv-16b");
    const auto cipher = Base64Decode(NrbfReadString(ReadWholeFile(file)));
    const auto plain = Aes256CbcDecrypt(key, iv, cipher);
    std::string text(plain.begin(), plain.end());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    RequireValidUtf8(text, "decrypted text");
    return text;
}

// Readable at this level; the record's JSON reader refuses them.
const std::set<std::string> kJsonLevel = {"bad-json.ea", "json-not-object.ea", "json-wrong-type.ea"};

}  // namespace

TEST(Corpus, GoodFileReads) {
    EXPECT_EQ(ReadEncrypted(kCorpus / "good.ea.ok"), R"({"enableMusic":true,"enableSound":true})");
}

TEST(Corpus, DamagedFilesAreRefused) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".ea") continue;
        ++seen;
        if (kJsonLevel.count(name)) {
            EXPECT_NO_THROW(ReadEncrypted(entry.path())) << name;
            continue;
        }
        EXPECT_THROW(ReadEncrypted(entry.path()), FormatError) << name;
    }
    EXPECT_GE(seen, 20);
}
