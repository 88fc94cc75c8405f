/*
 * Scans text once from the front, with the lead byte fixing the sequence length and the range of
 * the second byte; the other two functions wrap that scan.
 */
#include "engine/platform/Utf8.h"

#include <string>

#include "engine/platform/FormatError.h"

namespace engine {

std::optional<std::size_t> FindInvalidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // C0 and C1 could only start overlong forms. They, stray continuation bytes and F5 upwards
        // reach the final else.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            // Narrowing the second byte is enough: ED A0 80 would decode to U+D800, and A0 exceeds
            // 9F.
            if (c == 0xE0) lo = 0xA0;       // overlong
            else if (c == 0xED) hi = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;       // overlong
            else if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
        } else {
            return i;
        }
        // Must precede the reads below, which would otherwise run past the end.
        if (i + len > n) return i;
        if (p[i + 1] < lo || p[i + 1] > hi) return i;
        for (std::size_t k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return i;
        i += len;
    }
    return std::nullopt;
}

bool IsValidUtf8(std::string_view text) { return !FindInvalidUtf8(text).has_value(); }

void RequireValidUtf8(std::string_view text, std::string_view what) {
    if (auto at = FindInvalidUtf8(text))
        throw FormatError("invalid UTF-8 in " + std::string(what) + " at offset " + std::to_string(*at));
}

}  // namespace engine
