/*
 * Provides a colour as floats for arithmetic and as bytes for storage, with implicit conversions
 * both ways. Going to bytes clamps and rounds, so precision and values outside 0..1 are lost
 * there. Hex text is parsed into bytes first and reaches Color through the same conversion.
 */
#pragma once
#include <cstdint>
#include "engine/math/Mathf.h"

namespace engine {

// Declared ahead because each type converts to the other; the conversion to Color32 is defined
// once both are complete.
struct Color32;

/// Four 32-bit floats r, g, b, a in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    /// Parses "#rrggbb" or "#rrggbbaa" (the '#' optional); returns false on bad text.
    static bool TryParseHex(const char* text, Color& out);

    // Alpha is blended like the other channels, and t is clamped, so 1.5 gives y.
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    // Scales alpha too. Neither this nor the sum clamps, so results may leave 0..1.
    friend Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    // Exact float comparison, with no tolerance for rounding.
    friend bool operator==(Color x, Color y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend bool operator!=(Color x, Color y) { return !(x == y); }

    inline operator Color32() const;
};

/// Four bytes r, g, b, a.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    friend bool operator==(Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
    friend bool operator!=(Color32 x, Color32 y) { return !(x == y); }
};

inline Color::operator Color32() const {
    // Clamping comes first because an out-of-range value would wrap in a byte: 1.2 would become
    // 306 and then 50. A channel of 0.5 gives 127.5, which rounds to the even 128.
    auto byte = [](float c) { return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c) * 255.0f)); };
    return {byte(r), byte(g), byte(b), byte(a)};
}

inline bool Color::TryParseHex(const char* text, Color& out) {
    if (!text) return false;
    if (*text == '#') ++text;
    // Alpha stays at 255 when the text has only six digits.
    unsigned v[4] = {0, 0, 0, 255};
    int n = 0;
    for (; text[n]; ++n) {
        // Stops at a ninth character, so long text is not scanned to its end.
        if (n >= 8) return false;
    }
    if (n != 6 && n != 8) return false;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (int i = 0; i < n / 2; ++i) {
        int hi = hex(text[2 * i]), lo = hex(text[2 * i + 1]);
        // Returns before `out` is written, so the caller's colour is unchanged on bad text.
        if (hi < 0 || lo < 0) return false;
        // Two digits make one byte: "80" is 8 * 16 + 0 = 128, so "#ff8000" gives 255, 128, 0 and
        // alpha 255.
        v[i] = static_cast<unsigned>(hi * 16 + lo);
    }
    out = Color32(static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                  static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3]));
    return true;
}

}  // namespace engine
