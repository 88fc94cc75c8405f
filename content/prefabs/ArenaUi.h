#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/TextAnchor.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace engine

/// Small building blocks of the arena's screens (HUD, results, matchmaking): anchored rects,
/// rounded panels, outlined labels and round buttons, all on the 1080 x 1920 reference canvas.
namespace content::arena_ui {

/// The arena screens' palette.
namespace palette {
inline constexpr engine::Color ink{0.11f, 0.12f, 0.20f, 1};
inline constexpr engine::Color white{1, 1, 1, 1};
inline constexpr engine::Color gold{1.0f, 0.80f, 0.16f, 1};
inline constexpr engine::Color red{0.94f, 0.27f, 0.27f, 1};
inline constexpr engine::Color card{1, 1, 1, 0.94f};
inline constexpr engine::Color shade{0.05f, 0.07f, 0.16f, 0.55f};
}  // namespace palette

/// A screen-space canvas scaled from 1080 x 1920 on a new root object.
engine::Canvas* ScreenCanvas(const std::string& name, int sortingOrder);

/// A child rect anchored at `anchor` (fractions of the parent), its pivot there too, placed
/// `offset` from the anchor point with `size`.
engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                            engine::Vector2 offset, engine::Vector2 size);
/// A child rect filling its parent.
engine::RectTransform* Fill(const std::string& name, engine::Transform* parent);

/// A rounded rectangle sprite (nine-sliced), shared per radius.
std::shared_ptr<engine::Sprite> RoundedSprite(int radius);
/// A filled circle sprite, shared.
std::shared_ptr<engine::Sprite> CircleSprite();

/// A plain or rounded panel image on `rt`.
engine::Image* Panel(engine::RectTransform* rt, engine::Color color, int radius = 0);
/// A label on `rt`, optionally outlined (width in canvas units, 0 = none).
engine::Text* Label(engine::RectTransform* rt, const std::string& text, float size, engine::Color color,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = true, float outline = 0,
                    engine::Color outlineColor = engine::Color(0, 0, 0, 0.6f));
/// A rounded button with a centred label; the button's object is named `name`.
engine::Button* TextButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 offset, engine::Vector2 size, const std::string& text, float textSize,
                           engine::Color color, engine::Color textColor = palette::white);
/// A round button (a circle) with a centred label.
engine::Button* RoundButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                            engine::Vector2 offset, float diameter, const std::string& text, float textSize,
                            engine::Color color, engine::Color textColor = palette::white);

}  // namespace content::arena_ui
