/*
 * Converts between one string and a binary record stream around it, in both directions. The writer
 * appends fixed header fields, a string record with a variable-length byte count, the raw text and
 * an end byte. The reader walks the same fields in the same order through a bounds-checked cursor
 * and throws at the first mismatch, so the two functions must change together. Errors carry the
 * byte offset where the faulty part was found.
 */
#include "engine/platform/Nrbf.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine/platform/FormatError.h"
#include "engine/platform/Utf8.h"

namespace engine {
namespace {

constexpr std::uint8_t kSerializedStreamHeader = 0x00;
constexpr std::uint8_t kBinaryObjectString = 0x06;
constexpr std::uint8_t kMessageEnd = 0x0B;

// Shifting the unsigned copy puts the low byte first whatever the host's byte order; -1 comes out
// as FF FF FF FF.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// Holds a view of the caller's bytes and a position that moves only after a successful bounds
// check. It owns nothing, so the buffer must outlive it.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> d) : d_(d) {}
    std::size_t pos() const { return pos_; }
    std::size_t left() const { return d_.size() - pos_; }
    std::uint8_t Byte(const char* what) {
        Need(1, what);
        return d_[pos_++];
    }
    std::int32_t Int32(const char* what) {
        Need(4, what);
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= std::uint32_t{d_[pos_ + i]} << (8 * i);
        pos_ += 4;
        return static_cast<std::int32_t>(u);
    }
    /// The 7-bit encoded length of a length-prefixed string: at most 5 bytes, at most 2^31 - 1.
    std::uint32_t Length() {
        const std::size_t at = pos_;
        // Five groups of 7 bits make 35 bits, so a 64-bit value collects them and the range is
        // tested afterwards. Bytes AC 02 give 0x2C + (2 << 7) = 300.
        std::uint64_t v = 0;
        for (int i = 0; i < 5; ++i) {
            const std::uint8_t b = Byte("string length");
            v |= std::uint64_t{b & 0x7Fu} << (7 * i);
            if ((b & 0x80) == 0) {
                if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                    Fail("string length out of range", at);
                return static_cast<std::uint32_t>(v);
            }
        }
        Fail("string length longer than 5 bytes", at);
    }
    // The result points into the source buffer and is not a copy.
    std::string_view Bytes(std::size_t n, const char* what) {
        Need(n, what);
        std::string_view s(reinterpret_cast<const char*>(d_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    [[noreturn]] static void Fail(const std::string& why, std::size_t at) {
        throw FormatError("invalid record stream: " + why + " at offset " + std::to_string(at));
    }

private:
    // Comparing with the bytes left, instead of adding n to the position, cannot overflow for a
    // huge n.
    void Need(std::size_t n, const char* what) {
        if (left() < n) Fail(std::string("truncated ") + what, pos_);
    }
    std::span<const std::uint8_t> d_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::uint8_t> NrbfWriteString(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("record stream string longer than 2^31 - 1 bytes");
    std::vector<std::uint8_t> out;
    // 28 is the largest overhead: 22 bytes before the length, up to 5 for the length and 1 for the
    // end record.
    out.reserve(text.size() + 28);
    out.push_back(kSerializedStreamHeader);
    PutInt32(out, 1);   // root id
    PutInt32(out, -1);  // header id
    PutInt32(out, 1);   // major version
    PutInt32(out, 0);   // minor version
    out.push_back(kBinaryObjectString);
    PutInt32(out, 1);   // object id
    auto n = static_cast<std::uint32_t>(text.size());
    // The test comes last so that an empty text still writes its one length byte, 0.
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        if (n != 0) b |= 0x80;
        out.push_back(b);
    } while (n != 0);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(kMessageEnd);
    return out;
}

std::string NrbfReadString(std::span<const std::uint8_t> stream) {
    if (stream.empty()) throw FormatError("invalid record stream: empty");
    Reader r(stream);
    if (r.Byte("header") != kSerializedStreamHeader) Reader::Fail("no stream header", 0);
    const std::int32_t rootId = r.Int32("header");
    r.Int32("header");  // header id: not used by a one-object stream
    const std::int32_t major = r.Int32("header");
    const std::int32_t minor = r.Int32("header");
    // Offset 9 is where the major version starts: 1 byte of record type and two 4-byte ids precede
    // it.
    if (major != 1 || minor != 0)
        Reader::Fail("unsupported version " + std::to_string(major) + "." + std::to_string(minor), 9);

    const std::size_t recordAt = r.pos();
    const std::uint8_t record = r.Byte("root record");
    if (record != kBinaryObjectString)
        Reader::Fail("root object is not a string (record type " + std::to_string(record) + ")", recordAt);
    const std::int32_t objectId = r.Int32("string record");
    if (objectId != rootId || objectId == 0) Reader::Fail("root object is not a string", recordAt);

    const std::size_t lengthAt = r.pos();
    const std::uint32_t n = r.Length();
    // Bytes would also refuse this, but checking here lets the error name the length and point at
    // the prefix.
    if (n > r.left()) Reader::Fail("string length " + std::to_string(n) + " beyond the data", lengthAt);
    const std::string_view text = r.Bytes(n, "string");
    // Bytes has already moved past the text, so pos() - n is the text's start and *bad counts from
    // there.
    if (auto bad = FindInvalidUtf8(text)) Reader::Fail("invalid UTF-8 in the string", r.pos() - n + *bad);

    const std::size_t endAt = r.pos();
    if (r.Byte("end record") != kMessageEnd) Reader::Fail("expected the end-of-stream record", endAt);
    if (r.left() != 0) Reader::Fail(std::to_string(r.left()) + " bytes after the end of the stream", r.pos());
    return std::string(text);
}

}  // namespace engine
