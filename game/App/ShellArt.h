#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace engine

/// The pictures on the shell's buttons, drawn in code.
enum class ShellIcon { Fighter, Fingers, Spinner, Coin, SoundOn, SoundOff, MusicOn, MusicOff, Back, Shield, Play };

/// The app shell's look, shared by the launch screen, the home screen and the back button: a
/// bright gradient backdrop, rounded buttons with a drop shadow, white icons drawn in code and
/// bold labels. Sprites are made once per process and shared.
///
/// Layout helpers work in canvas units of the 1080 x 1920 reference screen; positions are of the
/// element's centre relative to its anchor.
class ShellArt {
public:
    // Palette.
    static constexpr engine::Color kInk{0.16f, 0.13f, 0.35f, 1};
    static constexpr engine::Color kArena{1.00f, 0.42f, 0.29f, 1};
    static constexpr engine::Color kFingers{0.16f, 0.80f, 0.49f, 1};
    static constexpr engine::Color kSpinner{0.95f, 0.36f, 0.68f, 1};
    static constexpr engine::Color kCoin{1.00f, 0.73f, 0.16f, 1};
    static constexpr engine::Color kAccept{0.16f, 0.80f, 0.49f, 1};

    static std::shared_ptr<engine::Sprite> Background();
    /// A white rounded rectangle, nine-sliced (tint it).
    static std::shared_ptr<engine::Sprite> Rounded();
    static std::shared_ptr<engine::Sprite> Disc();
    /// A white rounded bar of `width` x `height` texels (not sliced: for filled progress bars).
    static std::shared_ptr<engine::Sprite> Bar(int width, int height);
    /// A white icon on transparent (tint it).
    static std::shared_ptr<engine::Sprite> Icon(ShellIcon icon);

    /// A screen-space canvas scaled so the whole reference screen fits the current one (its
    /// height on wider screens, its width on narrower ones), with its backdrop when `backdrop`.
    static engine::GameObject* Canvas(const std::string& name, int sortingOrder, bool backdrop);
    /// A child element of `parent` anchored at `anchor` (fractions of the parent), centred at
    /// `pos` from it, `size` big.
    static engine::RectTransform* Element(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                          engine::Vector2 pos, engine::Vector2 size);
    static engine::Image* Picture(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Sprite> sprite,
                                  engine::Color color, engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size);
    /// A label (bold when `bold`), centred in its rect; catches no pointer events.
    static engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, float fontSize,
                               engine::Color color, engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size,
                               bool bold = true);
    /// A rounded button named `name`: a shadow, a face of `color`, an icon at its left (or centred
    /// without a label) and a label. The Button sits on the `name` object; its face shows the tints.
    static engine::Button* BigButton(const std::string& name, engine::Transform* parent, const std::string& label,
                                     ShellIcon icon, engine::Color color, engine::Vector2 anchor, engine::Vector2 pos,
                                     engine::Vector2 size);
    /// A round white button named `name` with a coloured icon; returns the button (its icon image
    /// is the child "Icon").
    static engine::Button* RoundButton(const std::string& name, engine::Transform* parent, ShellIcon icon,
                                       engine::Vector2 anchor, engine::Vector2 pos, float diameter);
};
