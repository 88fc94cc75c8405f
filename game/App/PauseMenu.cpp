/*
 * Opens and closes the pause menu and keeps the engine's pause in step with it. The Pause action
 * and the public methods all go through Open and Close, which ignore a repeated call. Restart and
 * Home close first, so their callbacks run with the menu's pause lifted.
 */
#include "game/App/PauseMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

PauseMenu* PauseMenu::Find() {
    return engine::FindObjectOfType<PauseMenu>();
}

void PauseMenu::Awake() {
    // Update must keep running during the pause, or the Pause action could not close the menu.
    gameObject()->runsWhilePaused = true;
}

void PauseMenu::OnDestroy() {
    // A menu destroyed while open would otherwise leave the engine paused.
    if (open_ && engine::Engine::currentOrNull()) engine::Engine::current().SetGamePaused(false);
}

void PauseMenu::Update() {
    engine::InputSystem& in = engine::Input::system();
    const engine::InputActions& acts = in.actions();
    // The frame check makes one press count once: if Open or Close already ran in this frame, the
    // same press must not undo it.
    if (!acts.down(engine::InputAction::Pause) || toggledFrame_ == engine::Engine::current().frameCount()) return;
    if (!open_) {
        if (!in.gameInputBlocked() && (!canPause || canPause())) Open();
        return;
    }
    // Escape is the menu's Back (its Resume, or the settings screen's back); P and Start close it.
    if (acts.down(engine::InputAction::Back)) return;
    if (settings && settings->activeSelf()) return;
    Close();
}

void PauseMenu::Open() {
    if (open_) return;
    open_ = true;
    toggledFrame_ = engine::Engine::current().frameCount();
    engine::Engine::current().SetGamePaused(true);
    if (panel) panel->SetActive(true);
    if (auto* es = engine::EventSystem::current(); es && resumeButton) es->focus().SetFocus(resumeButton.get());
}

void PauseMenu::Close() {
    if (!open_) return;
    open_ = false;
    toggledFrame_ = engine::Engine::current().frameCount();
    if (settings && settings->activeSelf()) settings->SetActive(false);
    if (panel) panel->SetActive(false);
    engine::Engine::current().SetGamePaused(false);
}

void PauseMenu::Restart() {
    Close();
    if (onRestart) onRestart();
}

void PauseMenu::Home() {
    Close();
    if (onHome) onHome();
}

void PauseMenu::OpenSettings() {
    if (settings) settings->SetActive(true);
}
