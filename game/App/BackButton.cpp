/*
 * Builds the shell's back button and takes the player home when it is clicked.
 */
#include "game/App/BackButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/App/ShellArt.h"
#include "game/Tamsel/Audio/Audio.h"

engine::Button* BackButton::Create(engine::Transform* canvas) {
    engine::Button* button = ShellArt::RoundButton("BackButton", canvas, ShellIcon::Back, {0, 1}, {110, -120}, 150);
    // RoundButton returns with the Button already on this object, so Awake can find it there and
    // attach the click.
    button->gameObject()->AddComponent<BackButton>();
    return button;
}

void BackButton::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { GoHome(); });
}

void BackButton::GoHome() {
    Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
    engine::SceneManager::LoadScene(kHomeScene);
}
