#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

/// The settings screen: sound and music volume sliders (0–100 %, beside the mute toggles),
/// fullscreen, reduce motion, the colour-blind aid and the frame rate, each a switch, and the
/// picture quality (auto, high, low). It shows
/// the stored settings when it opens and stores every change at once (GameSettings).
class SettingsPanel : public engine::Behaviour {
public:
    enum class Switch { Fullscreen, ReduceMotion, ColorBlindAid, ShowFps };
    struct SwitchRow {
        Switch which;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Text> state;  ///< "ON" / "OFF"
        engine::Ref<engine::Image> pill;  ///< behind the state: green when on, grey when off
    };
    engine::Ref<engine::Slider> soundVolume, musicVolume;
    engine::Ref<engine::Text> soundValue, musicValue;  ///< "80%"
    std::vector<SwitchRow> switches;
    /// Picture quality: each press steps auto -> high -> low -> auto.
    engine::Ref<engine::Button> qualityButton;
    engine::Ref<engine::Text> qualityState;  ///< "AUTO" / "HIGH" / "LOW"
    /// Closes the screen (its back button; Escape and a pad's B press it).
    engine::Ref<engine::Button> backButton;
    /// Focused when the screen opens (scene-set).
    engine::Ref<engine::Button> firstFocus;
    /// Called when the screen closes (the pause menu focuses its Settings button again).
    std::function<void()> onClosed;

    void Close();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Show();
    bool wired_ = false;
};
