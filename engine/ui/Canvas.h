#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform;

/// Where a canvas draws.
enum class RenderMode : std::uint8_t {
    /// Over everything, in screen pixels: the root rect covers the screen (scaled by a
    /// CanvasScaler on the same object), and its elements' world positions are screen pixels.
    ScreenSpaceOverlay,
    /// Placed in the 3D world (name labels over fighters): drawn facing the camera at the
    /// projected position of the canvas root, sized by its world scale and the distance.
    WorldSpace,
};

/// The root of a UI tree. Put it on an object with a RectTransform; every Graphic below it is drawn
/// by the canvas, in hierarchy order (parents first, later siblings on top). Canvases draw in
/// `sortingOrder` (lowest first, creation order breaks ties); world-space canvases draw before
/// screen-space ones. A Canvas below another canvas is part of that canvas's tree.
class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Draw order among canvases; higher is on top and is hit first by ray casts.
    int sortingOrder = 0;
    /// Whether the canvas's graphics catch pointer events and ray casts (default true).
    /// World-space canvases are labels and never catch them.
    bool raycasts = true;

    RectTransform* rectTransform() const;
    /// The outermost enabled canvas above (or this one).
    Canvas* rootCanvas() const;
    bool isRootCanvas() const;
    /// Screen pixels per canvas unit (the CanvasScaler's factor; 1 without one).
    float scaleFactor() const { return scaleFactor_; }

    /// Screen position (pixels, origin bottom-left) of a world point of this canvas's tree. For a
    /// world-space canvas the point is projected through the camera facing the viewer; `visible`
    /// is false when it is behind the camera or no camera projects it.
    Vector2 WorldToScreen(Vector3 world, bool* visible = nullptr) const;
    /// The element's four corners on the screen (lower-left, upper-left, upper-right, lower-right).
    std::array<Vector2, 4> ScreenCorners(const RectTransform& rt, bool* visible = nullptr) const;
    /// As ScreenCorners, for a canvas known to be a root (the canvas system's walks).
    std::array<Vector2, 4> RootScreenCorners(const RectTransform& rt, bool* visible = nullptr) const;

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    friend class CanvasSystem;
    Vector2 RootToScreen(Vector3 world, bool* visible) const;
    float scaleFactor_ = 1.0f;
    // World-space projection of the root for this frame (set by the canvas system).
    bool projected_ = false;
    Vector2 rootScreen_;
    float pixelsPerUnit_ = 0;
};

}  // namespace engine
