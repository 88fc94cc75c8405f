/*
 * Turns bytes into padded Base64 text and back. Encoding packs three bytes into a 24-bit number
 * and reads it out as four 6-bit indexes into the alphabet; decoding rebuilds that number through
 * a table derived from the same alphabet at compile time, so the two directions cannot drift
 * apart. Decoding accepts a single spelling for each byte string and throws FormatError for the
 * rest.
 */
#include "engine/platform/Base64.h"

#include <array>
#include <string>

#include "engine/platform/FormatError.h"

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Entries stay -1 for bytes outside the alphabet, '=' included. The loop stops at 64 so that the
// literal's closing NUL does not become a valid character.
constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

[[noreturn]] void Fail(const std::string& why, std::size_t offset) {
    throw FormatError("invalid Base64: " + why + " at offset " + std::to_string(offset));
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 3 <= size because size - 3 would wrap around for inputs shorter than three
    // bytes.
    for (; i + 3 <= in.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = in.size() - i;
    // One byte fills 8 of the 12 bits in two characters and the rest are zero: 0x4D gives indexes
    // 19 and 16, so "TQ==".
    if (rest == 1) {
        const std::uint32_t v = std::uint32_t{in[i]} << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    return Base64Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        throw FormatError("invalid Base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t g = 0; g < text.size(); g += 4) {
        const bool last = g + 4 == text.size();
        int pad = 0;
        // Padding is counted in the last group alone, so an earlier '=' reaches the table lookup
        // and fails there.
        if (last) {
            if (text[g + 3] == '=') pad = text[g + 2] == '=' ? 2 : 1;
        }
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[g + k];
            if (k >= 4 - pad) {
                v <<= 6;
                continue;
            }
            const int d = kDecode[static_cast<unsigned char>(c)];
            if (d < 0) Fail(c == '=' ? "padding before the end" : "character outside the alphabet", g + k);
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        // The spare bits must be zero: "TR==" gives v = 0x4D1000, whose low 16 bits are not zero,
        // so it is rejected instead of decoding to the same byte as "TQ==".
        if (pad == 2 && (v & 0xFFFF) != 0) Fail("non-zero bits in the padded group", g + 1);
        if (pad == 1 && (v & 0xFF) != 0) Fail("non-zero bits in the padded group", g + 2);
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

}  // namespace engine
