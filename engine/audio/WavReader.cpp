/*
 * Turns the bytes of a WAVE file into signed 16-bit samples. ReadFile loads the whole file and
 * hands it to Parse, which walks the chunks, notes the format, stops at the first data chunk,
 * checks the values and only then converts. Each failure is thrown as an AudioError that starts
 * with the source name.
 */
#include "engine/audio/WavReader.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioError.h"

namespace engine {
namespace {
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the value from little-endian bytes, whatever the host's byte order or the pointer's
// alignment: 0x44 0xAC gives 0xAC44, or 44100.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    // Widened before shifting, since a top byte of 128 or more shifted by 24 would overflow a
    // signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool Tag(const std::uint8_t* p, const char* t) { return std::memcmp(p, t, 4) == 0; }
std::string TagText(const std::uint8_t* p) {
    std::string s;
    // Bytes outside printable ASCII become '?', so a damaged tag still gives a readable message.
    for (int i = 0; i < 4; ++i) s += (p[i] >= 32 && p[i] < 127) ? static_cast<char>(p[i]) : '?';
    return s;
}
}  // namespace

WavData WavReader::Parse(std::span<const std::uint8_t> bytes, const std::string& source) {
    auto fail = [&](const std::string& what) { return AudioError(source + ": " + what); };
    if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE"))
        throw fail("not a RIFF/WAVE file");

    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::uint32_t size = U32(chunk + 4);
        const std::size_t body = pos + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, whatever
        // size the chunk claims.
        if (size > bytes.size() - body) throw fail("chunk '" + TagText(chunk) + "' runs past the end of the file");
        if (Tag(chunk, "fmt ")) {
            if (size < 16) throw fail("format chunk too short");
            const std::uint8_t* f = bytes.data() + body;
            format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            if (format == kFormatExtensible) {
                if (size < 40) throw fail("extensible format chunk too short");
                format = U16(f + 24);  // the sub-format GUID starts with the plain format tag
            }
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            // The walk ends at the data chunk, so a format chunk after it would not be seen.
            if (!haveFormat) throw fail("data chunk before the format chunk");
            data = bytes.data() + body;
            dataSize = size;
            break;
        }
        // A chunk at 12 with size 5 has its body at 20 and the next chunk at 26, after one pad
        // byte.
        pos = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) throw fail("no format chunk");
    if (!data) throw fail("no data chunk");
    if (format != kFormatPcm)
        throw fail("unsupported encoding (format " + std::to_string(format) + "); only integer PCM is read");
    if (bits != 8 && bits != 16)
        throw fail("unsupported sample size " + std::to_string(bits) + " bits; only 8 or 16");
    if (channels != 1 && channels != 2)
        throw fail("unsupported channel count " + std::to_string(channels) + "; only mono or stereo");
    if (rate < 1000 || rate > 384000) throw fail("implausible sample rate " + std::to_string(rate) + " Hz");
    // The checks above leave 1, 2 or 4 bytes here, so the remainder below never divides by zero.
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * bits / 8;
    if (blockAlign != frameBytes)
        throw fail("block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                   " channel(s) of " + std::to_string(bits) + " bits");
    if (dataSize % frameBytes != 0) throw fail("data chunk ends inside a sample frame");
    if (dataSize == 0) throw fail("no samples");

    WavData out;
    out.channels = channels;
    out.frequency = static_cast<int>(rate);
    // Counts values over all channels: 400 bytes of 16-bit stereo give 200 values, or 100 frames.
    const std::size_t count = dataSize / (bits / 8);
    out.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (bits == 16) {
            out.samples[i] = static_cast<std::int16_t>(U16(data + 2 * i));
        } else {
            // Unsigned 8-bit silence is 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes
            // 32512.
            out.samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
        }
    }
    return out;
}

WavData WavReader::ReadFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw AudioError(path.string() + ": cannot open");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) throw AudioError(path.string() + ": read error");
    // Parse copies the samples into its result, so nothing points into bytes once it returns.
    return Parse(bytes, path.string());
}

}  // namespace engine
