#pragma once

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace content {

/// Fits an orthographic camera to any screen shape (AspectRaito, refitting on resize): screens
/// as wide as a 9:16 phone or wider keep the camera's size (the height limits and the extra width
/// goes to the sides); narrower ones get a larger size so the 9:16 width stays in view.
void FitOrthographic(engine::Camera* camera);

/// Fits a perspective camera to any screen shape (CameraAspect3D against a 9:16 reference,
/// refitting on resize): screens narrower than 9:16 move it back along its view by up to
/// `backOff` units per unit of aspect (the camera should be a child of whatever moves it).
void FitPerspective(engine::GameObject* camera, float backOff);

/// Keeps a world-space backdrop sprite (a SpriteRenderer on `backdrop`, facing the main
/// orthographic camera) covering the whole view: each side grows past its scene-set scale
/// when the view is wider or taller than the sprite, following the screen as it changes.
void CoverView(engine::GameObject* backdrop);

}  // namespace content
