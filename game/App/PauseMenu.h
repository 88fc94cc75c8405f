#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

/// The arena's pause menu: Escape, P, a pad's Start or the pause button open it while the match
/// may be paused; Resume (or Escape, P, Start, a pad's B) closes it. While it is open the game is
/// paused (Engine::SetGamePaused): every game clock stands still, the match changes in nothing,
/// and no app pause hook, save or social event happens. Its object runs while paused.
class PauseMenu : public engine::Behaviour {
public:
    /// The veil and card shown while open (scene-set).
    engine::Ref<engine::GameObject> panel;
    /// The settings screen opened from the menu (scene-set; optional).
    engine::Ref<engine::GameObject> settings;
    /// Focused when the menu opens (scene-set).
    engine::Ref<engine::Button> resumeButton;
    /// Whether the game may be paused now (the match is not over, no advert covers it).
    std::function<bool()> canPause;
    /// What Restart and Home do once the menu has closed.
    std::function<void()> onRestart, onHome;

    /// The pause menu of the current scene, if it has one.
    static PauseMenu* Find();

    bool isOpen() const { return open_; }
    void Open();
    void Close();
    void Restart();
    void Home();
    void OpenSettings();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool open_ = false;
    long toggledFrame_ = -1;
};
