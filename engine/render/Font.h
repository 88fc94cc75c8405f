#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// One laid-out line of text: its code points and its advance width in pixels at the layout size.
struct TextLine {
    std::u32string text;
    float width = 0;
};

/// Text broken into lines at a pixel size (see Font::Layout).
struct TextLayout {
    std::vector<TextLine> lines;
    float sizePx = 0;
    /// Distance between baselines, pixels (line spacing applied).
    float lineAdvance = 0;
    /// Width of the longest line and height of the block (lines * lineAdvance), pixels.
    Vector2 size;
};

/// A TrueType font drawn from signed-distance glyphs baked on demand into atlas pages
/// (one sharp glyph set serves every size). Loaded with stb_truetype.
///
/// Sizes are in screen pixels: `sizePx` is the height from the lowest descender to the highest
/// ascender, as a UI text's font size. Text is UTF-8; '\n' starts a new line; malformed bytes
/// show as U+FFFD. Layout reads advances only; the atlas is baked the first time a glyph or the
/// pages are asked for (a frame draws text), printable ASCII first. Baking mutates the atlas,
/// which is why const methods may add pages.
class Font {
public:
    /// Loads a .ttf file; throws std::runtime_error naming the file when it cannot be read or parsed.
    static std::shared_ptr<Font> Load(const std::string& path);
    /// DejaVu Sans (fonts-dejavu-core), loaded once per process.
    static const std::shared_ptr<Font>& Default();
    /// DejaVu Sans Bold.
    static const std::shared_ptr<Font>& DefaultBold();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const;

    /// Ascender above the baseline at `sizePx`, pixels.
    float Ascent(float sizePx) const;
    /// Descender below the baseline at `sizePx`, pixels (positive).
    float Descent(float sizePx) const;
    /// Baseline-to-baseline distance at `sizePx` before line spacing, pixels.
    float LineHeight(float sizePx) const;

    /// Size of `text` at `sizePx`: the widest line by the block height. With maxWidth > 0 lines
    /// wrap at spaces (a word longer than a line breaks between letters).
    Vector2 Measure(std::string_view text, float sizePx, float maxWidth = 0, float lineSpacing = 1.0f) const;
    /// Breaks text into lines as Measure does.
    TextLayout Layout(std::string_view text, float sizePx, float maxWidth = 0, float lineSpacing = 1.0f) const;

    /// A baked glyph. Quad corners are relative to the pen on the baseline (y up), in pixels at
    /// `kBaseSize`; `uv` is its rectangle on atlas page `page`. Blank glyphs have page -1.
    struct Glyph {
        int page = -1;
        Rect uv;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float advance = 0;
    };
    const Glyph& GetGlyph(char32_t codePoint) const;
    /// Kerning between two code points, pixels at kBaseSize (usually negative or 0).
    float Kerning(char32_t a, char32_t b) const;
    /// The atlas pages (RGBA: white with the distance in alpha; 0.5 is the glyph edge).
    const std::vector<std::shared_ptr<Texture2D>>& pages() const;

    /// Pixel size glyphs are baked at.
    static constexpr float kBaseSize = 48.0f;
    /// Distance field reach around a glyph, pixels at kBaseSize (bounds the outline width).
    static constexpr float kSpread = 8.0f;
    /// Atlas alpha at the glyph edge (0..1).
    static constexpr float kEdge = 128.0f / 255.0f;
    /// Alpha threshold that draws the glyph grown by `outlinePx` at `sizePx` (for outlines).
    static float OutlineThreshold(float outlinePx, float sizePx);

    /// Decodes the next UTF-8 code point at `i` and advances it; malformed input gives U+FFFD.
    static char32_t NextCodePoint(std::string_view s, std::size_t& i);

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
