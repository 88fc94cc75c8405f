#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;

/// A label on a canvas: TrueType text in its rect (DejaVu Sans unless `font` is set).
///
/// `text` is assignable like a string: `label->text = "LEVEL 1";`. An assignment that changes
/// the text writes a `text` event {object, value} to the trace.
class Text : public Graphic {
public:
    /// The text of a Text: reads as a std::string, assigning traces a change.
    class Value {
    public:
        explicit Value(Text* owner) : owner_(owner) {}
        Value(const Value&) = delete;
        Value& operator=(const Value& o) { return *this = o.str(); }
        Value& operator=(std::string v);
        Value& operator=(const char* v) { return *this = std::string(v ? v : ""); }
        Value& operator=(std::string_view v) { return *this = std::string(v); }
        operator const std::string&() const { return value_; }
        const std::string& str() const { return value_; }
        const char* c_str() const { return value_.c_str(); }
        bool empty() const { return value_.empty(); }
        std::size_t size() const { return value_.size(); }
        friend bool operator==(const Value& a, std::string_view b) { return a.value_ == b; }
        friend std::string operator+(const Value& a, std::string_view b) { return a.value_ + std::string(b); }
        friend std::string operator+(std::string_view a, const Value& b) { return std::string(a) + b.value_; }

    private:
        Text* owner_;
        std::string value_;
    };

    enum class FontStyle : std::uint8_t { Normal, Bold };

    Text() : text(this) { color = Color(0.196f, 0.196f, 0.196f, 1); }

    Value text;
    /// Null: DejaVu Sans (or DejaVu Sans Bold with FontStyle::Bold).
    std::shared_ptr<Font> font;
    FontStyle fontStyle = FontStyle::Normal;
    /// Height of a line in canvas units, descender to ascender (default 40).
    float fontSize = 40.0f;
    /// Where the text sits in its rect (default UpperLeft).
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Multiplies the line height (default 1).
    float lineSpacing = 1.0f;
    /// Wrap at the rect's width (default true); otherwise lines run past it.
    bool wrap = true;

    /// Sets the text (same as assigning `text`).
    void SetText(std::string v) { text = std::move(v); }
    /// The font actually used.
    const Font& ResolvedFont() const;
    /// Size of the text in canvas units at `fontSize`, wrapped to the rect's width when `wrap`.
    Vector2 preferredSize() const;

    void Draw(UIDrawContext& ctx) override;
};

}  // namespace engine
