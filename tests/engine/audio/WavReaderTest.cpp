/*
 * Feeds the WAV parser files built in memory and checks the decoded samples or the reason for
 * refusal. A WavSpec describes a small valid file; a test changes the fields it cares about, Build
 * turns the result into bytes, and WavReader::Parse reads them. Since Build writes wrong values as
 * faithfully as right ones, the same path produces both good and broken files.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioError.h"
#include "engine/audio/WavReader.h"

using engine::AudioError;
using engine::WavReader;

namespace {
// The defaults form a valid mono 16-bit file of two frames. Fields are not derived from each
// other, so a test that changes channels or bits must also set a matching blockAlign, unless the
// mismatch is the point.
struct WavSpec {
    std::uint16_t format = 1, channels = 1, bits = 16, blockAlign = 2;
    std::uint32_t rate = 44100;
    std::vector<std::uint8_t> data = {0x00, 0x40, 0x00, 0xC0};  // 16384, -16384
    bool fmtFirst = true;
    bool withFmt = true, withData = true;
    std::vector<std::uint8_t> extraChunk;  // inserted before data, e.g. an odd-sized LIST
    std::int64_t dataSizeDelta = 0;        // lie about the data size
};

// WAV numbers are little-endian, so the low byte goes first. Put32 keeps that order by writing the
// low half first.
void Put16(std::vector<std::uint8_t>& o, std::uint32_t v) {
    o.push_back(static_cast<std::uint8_t>(v));
    o.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    Put16(o, v & 0xFFFF);
    Put16(o, v >> 16);
}
// Writes exactly four characters without a terminator, so shorter tags need padding, as in "fmt ".
void Tag(std::vector<std::uint8_t>& o, const char* t) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<std::uint8_t>(t[i]));
}

std::vector<std::uint8_t> Build(const WavSpec& s) {
    std::vector<std::uint8_t> fmt, data, body;
    Tag(fmt, "fmt ");
    Put32(fmt, 16);
    Put16(fmt, s.format);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    Put32(fmt, s.rate * s.blockAlign);
    Put16(fmt, s.blockAlign);
    Put16(fmt, s.bits);
    Tag(data, "data");
    // Added as signed numbers so that the delta may also be negative. Only the declared size
    // changes; the bytes that follow stay the same.
    Put32(data, static_cast<std::uint32_t>(static_cast<std::int64_t>(s.data.size()) + s.dataSizeDelta));
    data.insert(data.end(), s.data.begin(), s.data.end());
    if (s.withFmt && s.fmtFirst) body.insert(body.end(), fmt.begin(), fmt.end());
    body.insert(body.end(), s.extraChunk.begin(), s.extraChunk.end());
    if (s.withData) body.insert(body.end(), data.begin(), data.end());
    if (s.withFmt && !s.fmtFirst) body.insert(body.end(), fmt.begin(), fmt.end());
    std::vector<std::uint8_t> out;
    Tag(out, "RIFF");
    // The RIFF size counts the "WAVE" tag (4 bytes) and the chunks, but not the first eight bytes.
    // It uses the real body size, so dataSizeDelta does not affect it.
    Put32(out, static_cast<std::uint32_t>(4 + body.size()));
    Tag(out, "WAVE");
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
}  // namespace

TEST(WavReaderTest, ReadsSixteenBitMonoAndSkipsOddSizedChunks) {
    WavSpec s;
    // The declared size is 3, but the chunk takes up 4 bytes. A reader that skipped just 3 would
    // look for the next tag one byte too early and miss the data.
    s.extraChunk = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};  // 3 bytes + pad
    const auto w = WavReader::Parse(Build(s), "t.wav");
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.frequency, 44100);
    ASSERT_EQ(w.samples.size(), 2u);
    EXPECT_EQ(w.samples[0], 16384);
    EXPECT_EQ(w.samples[1], -16384);
}

TEST(WavReaderTest, WidensUnsignedEightBitStereo) {
    WavSpec s;
    s.channels = 2;
    s.bits = 8;
    s.blockAlign = 2;
    s.rate = 22050;
    s.data = {128, 255, 0, 192};
    const auto w = WavReader::Parse(Build(s), "t.wav");
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.frames(), 2u);
    // Eight-bit samples are unsigned around 128, so each becomes (v - 128) * 256: 128 gives 0, 255
    // gives 32512, 0 gives -32768 and 192 gives 16384.
    EXPECT_EQ(w.samples, (std::vector<std::int16_t>{0, 127 * 256, -128 * 256, 64 * 256}));
}

TEST(WavReaderTest, RejectsWhatItCannotPlayWithAReason) {
    struct Case {
        const char* what;
        WavSpec spec;
        const char* message;
    };
    std::vector<Case> cases;
    // Each case starts from a fresh valid spec, so an edit cannot carry over into the next one.
    auto add = [&](const char* what, auto edit, const char* message) {
        WavSpec s;
        edit(s);
        cases.push_back({what, s, message});
    };
    // The block size is kept consistent with the bits, so the format number is what gets refused
    // and not the layout.
    add("float samples", [](WavSpec& s) { s.format = 3; s.bits = 32; s.blockAlign = 4; }, "format 3");
    add("24-bit", [](WavSpec& s) { s.bits = 24; s.blockAlign = 3; s.data = {0, 0, 0}; }, "24 bits");
    add("six channels", [](WavSpec& s) { s.channels = 6; s.blockAlign = 12; s.data.assign(12, 0); }, "channel count 6");
    // One 16-bit channel needs 2 bytes per frame, so 4 contradicts the other fields.
    add("bad block size", [](WavSpec& s) { s.blockAlign = 4; }, "block size 4");
    // The data chunk is left out too, because data without a format before it is refused with the
    // message of the next case.
    add("no format", [](WavSpec& s) { s.withFmt = false; s.withData = false; }, "no format chunk");
    add("data first", [](WavSpec& s) { s.fmtFirst = false; }, "before the format chunk");
    add("no data", [](WavSpec& s) { s.withData = false; }, "no data chunk");
    // Three bytes are one and a half 2-byte frames.
    add("half frame", [](WavSpec& s) { s.data = {1, 2, 3}; }, "inside a sample frame");
    add("empty", [](WavSpec& s) { s.data.clear(); }, "no samples");
    // Declares 104 bytes where 4 follow.
    add("truncated", [](WavSpec& s) { s.dataSizeDelta = 100; }, "runs past the end");
    add("zero rate", [](WavSpec& s) { s.rate = 0; }, "sample rate 0");
    for (const Case& c : cases) {
        try {
            WavReader::Parse(Build(c.spec), "bad.wav");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const AudioError& e) {
            const std::string m = e.what();
            // Messages start with the name given to Parse, so an error tells which file was
            // refused.
            EXPECT_NE(m.find("bad.wav: "), std::string::npos) << c.what << ": " << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << c.what << ": " << m;
        }
    }
    // Twelve bytes, as long as the RIFF header with its WAVE tag, so there is enough to read but
    // the tags do not match.
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
    EXPECT_THROW(WavReader::Parse(text, "x"), AudioError);
    // A file that cannot be opened raises the same error type as a malformed one, so callers need
    // a single handler.
    EXPECT_THROW(WavReader::ReadFile("/nonexistent/none.wav"), AudioError);
}
