#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/render/RenderFrame.h"

namespace engine {

/// A view into the world, looking along its transform's +z with +y up.
///
/// Screen points are logical screen pixels (origin bottom-left, `Screen`) with z the distance in
/// front of the camera along its forward axis (world units). A camera that cannot form an image
/// — orthographic size 0, a field of view outside (0, 180), near >= far, or a zero-sized screen
/// or viewport — draws nothing; its conversions stay finite (points map to the viewport centre,
/// rays run along the camera's forward axis).
class Camera : public Behaviour {
public:
    /// Vertical field of view in degrees (perspective). Default 60.
    float fieldOfView = 60.0f;
    bool orthographic = false;
    /// Half the view height in world units (orthographic). Default 5.
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.55f, 0.78f, 0.95f, 1.0f);
    /// Cameras draw in increasing depth (later ones on top).
    float depth = 0.0f;
    /// Viewport on the screen, 0..1 (default the whole screen).
    Rect rect = Rect(0, 0, 1, 1);
    /// Layers drawn: bit n set draws objects on layer n. Default all.
    int cullingMask = ~0;

    /// The first enabled camera on an active object tagged "MainCamera" (creation order), or null.
    static Camera* main();
    /// Enabled cameras on active objects, in creation order.
    static std::vector<Camera*> allCameras();

    /// The viewport in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    /// Viewport width / height (1 when the viewport is empty).
    float aspect() const;
    /// Whether the camera can form an image (see the class note).
    bool drawsSomething() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    /// World point -> screen pixels (x, y) and depth in front of the camera (z, world units;
    /// negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// World point -> viewport coordinates 0..1 across the camera's rect, z as above.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// Screen pixels (x, y) at depth z in front of the camera -> world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    /// The ray from the camera through a screen point (z ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3(screen.x, screen.y, 0)); }

protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace engine
