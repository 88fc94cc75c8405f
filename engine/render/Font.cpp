/*
 * Turns a TrueType file into text measurements and signed-distance glyph images. Load parses the
 * file once and keeps its metrics at one base size, which the other calls scale linearly.
 * Measuring and line breaking go through cached advances and kerning and touch no texture, while
 * GetGlyph and pages first bake printable ASCII; other code points join the last atlas page when
 * first asked for. Both paths fill the caches in Impl without a lock, so calls on one font must
 * not overlap.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {
constexpr int kPageSize = 1024;
constexpr int kPadding = static_cast<int>(Font::kSpread);
// The field stores 128 on the outline and changes by 128 / 8 = 16 per pixel, so it falls to 0
// exactly 8 pixels outside, where the padding ends.
constexpr float kDistScale = 128.0f / Font::kSpread;  // alpha units per pixel of distance
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

struct Font::Impl {
    std::string name;
    // `info` points into this buffer instead of copying it, so the bytes must stay unchanged for
    // as long as the font is used.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float baseScale = 1;    // font units -> pixels at kBaseSize
    float ascent = 0, descent = 0, lineGap = 0;  // pixels at kBaseSize, descent positive
    std::unordered_map<char32_t, Glyph> glyphs;
    std::vector<std::shared_ptr<Texture2D>> pages;
    int penX = 0, penY = 0, shelfHeight = 0;  // shelf packer on the last page
    bool asciiBaked = false;
    std::unordered_map<char32_t, float> advances;  // of glyphs measured but not baked yet

    /// The printable ASCII range goes onto the atlas first, in code point order, the first time
    /// anything needs the atlas (a draw); text layout needs only advances.
    void EnsureAscii() {
        if (asciiBaked) return;
        asciiBaked = true;
        for (char32_t c = 32; c < 127; ++c) Bake(c);
    }

    /// A glyph's advance at kBaseSize, without baking its distance field.
    float Advance(char32_t cp) {
        auto it = glyphs.find(cp);
        if (it != glyphs.end()) return it->second.advance;
        auto a = advances.find(cp);
        if (a != advances.end()) return a->second;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, stbtt_FindGlyphIndex(&info, static_cast<int>(cp)), &adv, &lsb);
        return advances.emplace(cp, adv * baseScale).first->second;
    }

    void NewPage() {
        auto tex = Texture2D::Create(kPageSize, kPageSize, Color32(255, 255, 255, 0));
        tex->name = name + " atlas " + std::to_string(pages.size());
        tex->filterMode = FilterMode::Bilinear;
        pages.push_back(std::move(tex));
        penX = penY = shelfHeight = 0;
    }

    // Returns the cached glyph, or renders, packs and stores a new one. The reference stays valid
    // while later glyphs are added, because an unordered_map does not move its elements when it
    // grows.
    const Glyph& Bake(char32_t cp) {
        auto it = glyphs.find(cp);
        if (it != glyphs.end()) return it->second;
        Glyph g;
        int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
        g.advance = adv * baseScale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&info, baseScale, index, kPadding, 128, kDistScale, &w, &h, &xoff, &yoff);
        // A blank or page-sized glyph skips the packing and keeps page -1, yet is still cached
        // below with its advance, so the work isn't repeated.
        if (sdf && w > 0 && h > 0 && w < kPageSize && h < kPageSize) {
            if (pages.empty()) NewPage();
            // With penX at 1000 a glyph 30 wide would need 1031 columns, so it opens a new shelf
            // one pixel above the tallest glyph of this one.
            if (penX + w + 1 > kPageSize) {
                penX = 0;
                penY += shelfHeight + 1;
                shelfHeight = 0;
            }
            // Tested after the shelf change, since that raises penY. A fresh page is sure to fit
            // the glyph: h is at most 1023 and the pen is back at 0.
            if (penY + h + 1 > kPageSize) NewPage();
            Texture2D& tex = *pages.back();
            // stb rows run downwards from the glyph top; atlas rows run upwards.
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    tex.SetPixel(penX + x, penY + (h - 1 - y), Color32(255, 255, 255, sdf[y * w + x]));
                }
            }
            tex.Apply();
            g.page = static_cast<int>(pages.size()) - 1;
            g.uv = Rect(static_cast<float>(penX) / kPageSize, static_cast<float>(penY) / kPageSize,
                        static_cast<float>(w) / kPageSize, static_cast<float>(h) / kPageSize);
            // stb measures yoff downwards from the baseline to the top row, the quad upwards. With
            // yoff = -40 and h = 50 the quad runs from y0 = -10 to y1 = 40.
            g.x0 = static_cast<float>(xoff);
            g.x1 = static_cast<float>(xoff + w);
            g.y1 = static_cast<float>(-yoff);
            g.y0 = static_cast<float>(-yoff - h);
            // The spare column keeps bilinear sampling at one glyph's edge from picking up its
            // neighbour.
            penX += w + 1;
            shelfHeight = std::max(shelfHeight, h);
        }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        return glyphs.emplace(cp, g).first->second;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open font file " + path);
    auto impl = std::make_unique<Impl>();
    impl->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = impl->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
        throw std::runtime_error("not a TrueType font: " + path);
    }
    auto slash = path.find_last_of('/');
    impl->name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // This scale makes ascent plus descent 48 pixels, so Ascent and Descent at a given sizePx add
    // up to sizePx.
    impl->baseScale = stbtt_ScaleForPixelHeight(&impl->info, kBaseSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &asc, &desc, &gap);
    impl->ascent = asc * impl->baseScale;
    impl->descent = -desc * impl->baseScale;
    impl->lineGap = gap * impl->baseScale;
    // The atlas is baked when a frame first draws text (a headless run never does).
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

const std::shared_ptr<Font>& Font::Default() {
    // Loaded on the first call. If Load throws, the static stays unset and the next call tries
    // again.
    static const std::shared_ptr<Font> f = Load(kDejaVu);
    return f;
}

const std::shared_ptr<Font>& Font::DefaultBold() {
    static const std::shared_ptr<Font> f = Load(kDejaVuBold);
    return f;
}

const std::string& Font::name() const { return impl_->name; }
float Font::Ascent(float sizePx) const { return impl_->ascent * sizePx / kBaseSize; }
float Font::Descent(float sizePx) const { return impl_->descent * sizePx / kBaseSize; }
float Font::LineHeight(float sizePx) const {
    return (impl_->ascent + impl_->descent + impl_->lineGap) * sizePx / kBaseSize;
}

const Font::Glyph& Font::GetGlyph(char32_t cp) const {
    impl_->EnsureAscii();
    return impl_->Bake(cp);
}

float Font::Kerning(char32_t a, char32_t b) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) * impl_->baseScale;
}

const std::vector<std::shared_ptr<Texture2D>>& Font::pages() const {
    impl_->EnsureAscii();
    return impl_->pages;
}

float Font::OutlineThreshold(float outlinePx, float sizePx) {
    if (sizePx <= 0) return kEdge;
    // An outline of 2 pixels at size 24 is 4 at the base size, so the threshold drops by 4 * 16 /
    // 255 to about 0.25. The floor of 0.02 takes over just under 8 base pixels, where the field
    // runs out; a threshold of 0 would accept the whole quad.
    float basePx = outlinePx * kBaseSize / sizePx;
    return std::max(0.02f, kEdge - basePx * kDistScale / 255.0f);
}

// Needs i < s.size(). Each call consumes at least one byte, so a loop over bad input still ends. A
// byte that breaks a sequence stays in place and is decoded afresh by the next call.
char32_t Font::NextCodePoint(std::string_view s, std::size_t& i) {
    constexpr char32_t bad = 0xFFFD;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else return bad;
    // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
    // 0x20AC.
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return bad;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    static constexpr char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (C0 80 decodes to 0, below the 0x80 a two-byte sequence must reach),
    // values past the Unicode range and surrogate halves.
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return bad;
    return cp;
}

TextLayout Font::Layout(std::string_view text, float sizePx, float maxWidth, float lineSpacing) const {
    TextLayout out;
    out.sizePx = sizePx;
    out.lineAdvance = LineHeight(sizePx) * lineSpacing;
    const float scale = sizePx / kBaseSize;
    auto advanceOf = [&](char32_t prev, char32_t c) {
        float a = impl_->Advance(c);
        if (prev) a += Kerning(prev, c);
        return a * scale;
    };
    auto widthOf = [&](const std::u32string& s) {
        float w = 0;
        char32_t prev = 0;
        for (char32_t c : s) { w += advanceOf(prev, c); prev = c; }
        return w;
    };

    // Split into paragraphs on '\n' first.
    std::vector<std::u32string> paragraphs(1);
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, i);
        if (c == U'\r') continue;
        if (c == U'\n') { paragraphs.emplace_back(); continue; }
        paragraphs.back() += c;
    }

    for (auto& para : paragraphs) {
        if (maxWidth <= 0) {
            out.lines.push_back({para, widthOf(para)});
            continue;
        }
        // Greedy word wrap: break at spaces; a word wider than the line breaks between letters.
        std::u32string line;
        std::size_t i = 0;
        bool emitted = false;
        while (i < para.size()) {
            std::size_t j = i;
            while (j < para.size() && para[j] != U' ') ++j;
            std::u32string word = para.substr(i, j - i);
            // An empty line takes the word without a space, so spaces that open a paragraph
            // vanish, while a double space inside a line survives as an empty word.
            std::u32string candidate = line.empty() ? word : line + U' ' + word;
            if (widthOf(candidate) <= maxWidth || (line.empty() && word.empty())) {
                line = std::move(candidate);
            } else if (!line.empty() && widthOf(word) <= maxWidth) {
                out.lines.push_back({line, widthOf(line)});
                emitted = true;
                line = word;
            } else {
                // Too long for any line: fill letter by letter.
                if (!line.empty()) line += U' ';
                for (char32_t c : word) {
                    std::u32string next = line + c;
                    // A line that is still empty accepts its letter whatever the width, so the
                    // loop moves on even when maxWidth is narrower than one letter.
                    if (!line.empty() && widthOf(next) > maxWidth) {
                        out.lines.push_back({line, widthOf(line)});
                        emitted = true;
                        line = std::u32string(1, c);
                    } else {
                        line = std::move(next);
                    }
                }
            }
            i = j < para.size() ? j + 1 : j;
        }
        // A paragraph that produced nothing, such as a blank line between two '\n', still gives
        // one empty line. After earlier output an empty remainder is left out.
        if (!line.empty() || !emitted) out.lines.push_back({line, widthOf(line)});
    }

    float widest = 0;
    for (auto& l : out.lines) widest = std::max(widest, l.width);
    out.size = Vector2(widest, out.lineAdvance * static_cast<float>(out.lines.size()));
    return out;
}

Vector2 Font::Measure(std::string_view text, float sizePx, float maxWidth, float lineSpacing) const {
    return Layout(text, sizePx, maxWidth, lineSpacing).size;
}

}  // namespace engine
