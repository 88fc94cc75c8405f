#pragma once
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/math/Color.h"

namespace engine {
class Button;
class Camera;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace content {

/// Pieces every party-tool screen shares: the camera, the canvas with its backdrop, the title,
/// the back button and keyboard shortcuts.
struct PartyScreen {
    /// The main camera: orthographic, looking along +z from z = -10, clearing to `background`;
    /// `halfHeight` world units from the centre to the top of the screen.
    static engine::Camera* Camera(engine::Color background, float halfHeight = 5.0f);
    /// A screen-space canvas scaled from the 1080 x 1920 reference, with `backdrop` stretched
    /// over it when given (never a ray-cast target).
    static engine::Transform* Canvas(const std::string& name, std::shared_ptr<engine::Sprite> backdrop, int sortingOrder = 0);
    /// The screen's title (and a smaller line under it) at the top; neither catches touches.
    static engine::Text* Title(engine::Transform* canvas, const std::string& title, const std::string& subtitle = "");
    /// The shell's back button at the top left, also clicked by Escape.
    static engine::Button* Back(engine::Transform* canvas);
    /// Makes `keys` click `button` while it is shown.
    static void Keys(engine::Button* button, std::initializer_list<engine::KeyCode> keys);
    /// Game-controller buttons that press `button` too (any pad's).
    static void Pads(engine::Button* button, std::initializer_list<engine::PadButton> pads);
};

}  // namespace content
