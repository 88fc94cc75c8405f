/*
 * Builds the rich-text tags and formatted pieces of log lines, with no state kept between calls.
 * The overload taking an engine colour turns it into digits through hex() and passes them to the
 * text overload. The header's format template converts its argument to text first, so the brace
 * scanning in FormatText is compiled once for all argument types.
 */
#include "game/Tamsel/Core/String.h"

#include <stdexcept>

#include "game/Tamsel/Core/Int.h"

namespace Tamsel {

std::string String::color(std::string_view value, std::string_view color) {
    std::string out;
    // The 17 covers the fixed markup: 8 characters for the opening part, 1 for the closing bracket
    // and 8 for the end tag.
    out.reserve(value.size() + color.size() + 17);
    out += "<color=#";
    out += color;
    out += '>';
    out += value;
    out += "</color>";
    return out;
}

std::string String::hex(engine::Color c) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (float component : {c.r, c.g, c.b, c.a}) {
        // Clamping keeps both digit indexes within 0..15; a component of 0.5 gives 127.5, rounds
        // to the even 128 and is written as 80.
        int byte = Int::clamp(Int::round(component * 255.0f), 0, 255);
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

std::string String::color(std::string_view stringInput, engine::Color c) { return color(stringInput, hex(c)); }

std::string String::insert(std::string_view value, std::string_view before, std::string_view after) {
    std::string out;
    out.reserve(before.size() + value.size() + after.size());
    out += before;
    out += value;
    out += after;
    return out;
}

std::string String::FormatText(std::string_view input, const std::string& arg) {
    std::string out;
    out.reserve(input.size() + arg.size());
    for (size_t i = 0; i < input.size(); ++i) {
        char ch = input[i];
        if (ch == '{') {
            // Doubled braces are tested before the placeholder, so "{{0}}" comes out as the
            // literal text "{0}".
            if (i + 1 < input.size() && input[i + 1] == '{') {
                out += '{';
                ++i;
            } else if (input.compare(i, 3, "{0}") == 0) {
                out += arg;
                i += 2;
            } else {
                throw std::invalid_argument("format text '" + std::string(input) +
                                            "' has a placeholder other than {0}");
            }
        } else if (ch == '}') {
            if (i + 1 < input.size() && input[i + 1] == '}') {
                out += '}';
                ++i;
            } else {
                throw std::invalid_argument("format text '" + std::string(input) + "' has an unmatched '}'");
            }
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace Tamsel
