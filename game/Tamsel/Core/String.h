#pragma once
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math/Color.h"

namespace Tamsel {

/// Text helpers for log lines: rich-text colour tags, one-argument formatting, wrapping.
class String {
public:
    /// "<color=#{color}>{value}</color>"; `color` is used as given (callers pass six hex digits,
    /// "FF0000" for red, "00FFFF" for cyan).
    static std::string color(std::string_view value, std::string_view color);
    /// The same tag with the colour written as eight lower-case hex digits rrggbbaa, each
    /// component rounded half to even from c * 255 (blue gives 0000ffff).
    static std::string color(std::string_view stringInput, engine::Color color);
    /// The colour as eight lower-case hex digits rrggbbaa (components clamped to 0..255).
    static std::string hex(engine::Color color);

    /// Composite formatting with one argument: every "{0}" becomes the argument's text; "{{" and
    /// "}}" write single braces. Any other placeholder, or an unmatched brace, throws
    /// std::invalid_argument.
    template <class T>
    static std::string format(std::string_view input, const T& result) {
        return FormatText(input, ToText(result));
    }

    /// before + value + after.
    static std::string insert(std::string_view value, std::string_view before, std::string_view after);

    /// The text of a value as the log shows it: numbers in their shortest form, bools as
    /// "True"/"False", texts unchanged.
    template <class T>
    static std::string ToText(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            return v ? "True" : "False";
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(v));
        } else if constexpr (std::is_arithmetic_v<T>) {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            return std::string(buf, r.ptr);
        } else {
            return std::string(v);
        }
    }

private:
    static std::string FormatText(std::string_view input, const std::string& arg);
};

}  // namespace Tamsel
