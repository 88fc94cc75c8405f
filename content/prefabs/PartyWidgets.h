#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace content {

/// Small pieces of the party tools' option screens: buttons with a centred word and a veil under
/// a panel. Sizes are canvas units of the 1080 x 1920 reference screen.
struct PartyWidgets {
    struct Labelled {
        engine::Button* button;
        engine::Text* label;
    };
    /// A rounded button named `name` with `label` centred on its face (an ordinary Button, so
    /// pointer, keys and focus all reach it).
    static Labelled TextButton(const std::string& name, engine::Transform* parent, const std::string& label,
                               engine::Color face, engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size,
                               float fontSize = 0, engine::Color ink = engine::Color::white());
    /// A dark veil stretched over `parent` that catches the touches meant for what lies under it.
    static engine::Image* Veil(const std::string& name, engine::Transform* parent, float alpha = 0.6f);
};

}  // namespace content
