#pragma once

namespace engine {

class Canvas;
class GameObject;
class Graphic;

/// One UI element under a screen point.
struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine
