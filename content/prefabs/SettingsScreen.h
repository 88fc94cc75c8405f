#pragma once
#include <string>

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace content {

/// The settings screen on its own canvas (sorting order `sortingOrder`), hidden: volume sliders
/// beside the mute toggles, and the fullscreen, reduce motion, colour-blind aid and frame rate
/// switches, with a DONE button (Escape and a pad's B press it). Returns the screen's root
/// (its SettingsPanel behaviour sits there).
engine::GameObject* BuildSettingsScreen(int sortingOrder);

/// A round gear button named `name` at `pos` from the top right corner of `canvas`, opening
/// `screen` (a settings screen).
engine::Button* PlaceSettingsGear(const std::string& name, engine::Transform* canvas, engine::GameObject* screen);

}  // namespace content
