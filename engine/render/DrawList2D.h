#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class Font;
class Texture2D;

/// One vertex of the 2D list: screen pixels (origin bottom-left), texture coordinates, colour.
struct Vertex2D {
    Vector2 position;
    Vector2 uv;
    Color32 color;
};

/// How a command's texture is read.
enum class DrawMode2D : std::uint8_t {
    /// colour * texel (an untextured command samples white).
    Textured,
    /// A font atlas: coverage from the distance field in alpha, edge at `threshold`.
    DistanceField,
};

/// A batch of triangles sharing texture, mode and clip; drawn in list order.
struct DrawCommand2D {
    const Texture2D* texture = nullptr;  ///< null: untextured
    DrawMode2D mode = DrawMode2D::Textured;
    float threshold = 0.5f;              ///< distance-field edge (DistanceField only)
    bool clipped = false;
    Rect clip;                           ///< screen pixels, valid when clipped
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// What a single Add call drew, kept for inspection (headless tests ask what would be on screen).
struct DrawItem2D {
    enum class Kind : std::uint8_t { Quad, Polygon, Text };
    Kind kind = Kind::Quad;
    Rect bounds;                         ///< the quad's rect, the polygon's bounds, the text's rect
    Color color;
    const Texture2D* texture = nullptr;
    std::string text;                    ///< Text only
    float size = 0;                      ///< Text only: pixel size
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool clipped = false;
    Rect clip;
    /// Its triangles: indices [firstIndex, firstIndex + indexCount) (none when clipped away or
    /// invisible).
    std::uint32_t firstIndex = 0, indexCount = 0;
    /// Free-form label set by the caller through SetNextTag (a UI element's object name).
    std::string tag;
};

/// Text drawing options.
struct TextOptions {
    /// Wrap lines at spaces to the rect's width (else lines run past it).
    bool wrap = true;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;
    /// Outline drawn behind the glyphs, grown by `outlineWidth` pixels (0 = none; at most about
    /// a sixth of the size).
    float outlineWidth = 0;
    Color outlineColor = Color(0, 0, 0, 0.5f);
    /// Scissor the glyphs to the text rect.
    bool clipToRect = false;
};

/// Where a radial fill starts (Image filled type, 360 degrees).
enum class FillOrigin360 : std::uint8_t { Bottom, Right, Top, Left };

/// The 2D list the UI draws into each frame, in screen pixels of the logical screen (origin
/// bottom-left, default 1080x1920). Submission order is draw order (back to front). The render
/// system draws it over the 3D cameras and clears it after the frame; headless it keeps the
/// last frame's list for inspection (`RenderSystem::lastDrawList()`).
class DrawList2D {
public:
    /// A rectangle; with a rotation (degrees, counter-clockwise) about `pivot` (0..1 inside the
    /// rect, default the centre). `uv` is the texture sub-rectangle (0..1).
    void AddQuad(const Rect& rect, Color color, const Texture2D* texture = nullptr,
                 const Rect& uv = Rect(0, 0, 1, 1), float rotationDegrees = 0,
                 Vector2 pivot = Vector2(0.5f, 0.5f));
    /// Any four corners in order bottom-left, top-left, top-right, bottom-right, with their uvs.
    void AddQuadCorners(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                        Color color, const Texture2D* texture = nullptr);
    /// A convex polygon (triangle fan from the first point); uvs empty or one per point.
    void AddPolygon(std::span<const Vector2> points, std::span<const Vector2> uvs, Color color,
                    const Texture2D* texture = nullptr);
    /// The part of `rect` swept by a radial fill of `amount` (0..1) from `origin`, clockwise or not,
    /// mapping uvs across the rect (the Image "filled, radial 360" look). Nothing at amount <= 0.
    void AddRadialFill(const Rect& rect, Color color, const Texture2D* texture, const Rect& uv,
                       float amount, FillOrigin360 origin = FillOrigin360::Bottom, bool clockwise = true);
    /// A nine-slice: corners of `border` texels (left, bottom, right, top on the texture) keep
    /// their size times `borderScale`, edges and centre stretch. Falls back to a quad when the
    /// rect is smaller than the corners.
    void AddSliced(const Rect& rect, Color color, const Texture2D* texture, const Rect& uv,
                   Vector4 border, float borderScale = 1.0f);
    /// Text laid out by `font` at `sizePx` inside `rect`, aligned per `alignment`.
    void AddText(const Font& font, std::string_view utf8, const Rect& rect, float sizePx, Color color,
                 TextAnchor alignment = TextAnchor::MiddleCenter, const TextOptions& options = {});

    /// Restricts later draws to `rect` intersected with the current clip; pair with PopClipRect.
    void PushClipRect(const Rect& rect);
    void PopClipRect();
    bool clipping() const { return !clipStack_.empty(); }
    const Rect* currentClip() const { return clipStack_.empty() ? nullptr : &clipStack_.back(); }

    /// Labels the next Add call's item (inspection only).
    void SetNextTag(std::string tag) { nextTag_ = std::move(tag); }

    /// Empties the list (the render system does so after drawing a frame).
    void Clear();
    bool empty() const { return items_.empty(); }

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCommand2D>& commands() const { return commands_; }
    const std::vector<DrawItem2D>& items() const { return items_; }

    /// Inspection helpers: the first text item whose text equals `text`, or null.
    const DrawItem2D* FindText(std::string_view text) const;
    /// Items whose bounds contain the point, back to front.
    std::vector<const DrawItem2D*> ItemsAt(Vector2 point) const;

private:
    DrawItem2D& BeginItem(DrawItem2D::Kind kind, const Rect& bounds, Color color, const Texture2D* texture);
    void EndItem(DrawItem2D& item);
    /// Starts (or continues) a command and returns the vertex base index.
    std::uint32_t Reserve(const Texture2D* texture, DrawMode2D mode, float threshold);
    void PushTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Adds a quad (corners in order around it) as two triangles of one command.
    void PushQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, Color32 color,
                  const Texture2D* texture, DrawMode2D mode = DrawMode2D::Textured, float threshold = 0.5f);

    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawCommand2D> commands_;
    std::vector<DrawItem2D> items_;
    std::vector<Rect> clipStack_;
    std::string nextTag_;
};

/// Intersection of two rects (zero size when they do not overlap).
Rect IntersectRects(const Rect& a, const Rect& b);

}  // namespace engine
