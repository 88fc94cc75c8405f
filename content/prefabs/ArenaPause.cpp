// The arena's pause menu.
#include "content/prefabs/ArenaPause.h"

#include "content/prefabs/SettingsScreen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/App/BackButton.h"
#include "game/App/PauseMenu.h"
#include "game/App/SettingsPanel.h"
#include "game/App/ShellArt.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Wobbet/GameManager.h"
#include "game/Wobbet/UI.h"

namespace content {

using engine::Color;

// Builds the panel, wires its buttons to the PauseMenu on the canvas object and gives that menu
// its hooks for pausing, restarting and going home. Hiding the panel leaves the menu component
// active, because it sits on the canvas and not on the panel.
void BuildArenaPause() {
    engine::GameObject* canvasGo = ShellArt::Canvas("PauseCanvas", 80, false);
    auto* menu = canvasGo->AddComponent<PauseMenu>();
    // The menu has to work while the game is paused, so its canvas object is exempted from the
    // pause.
    canvasGo->runsWhilePaused = true;
    engine::Transform* canvas = canvasGo->transform();

    auto* panel = engine::GameObject::Create<engine::RectTransform>("PausePanel", canvas);
    static_cast<engine::RectTransform*>(panel->transform())->Stretch();
    panel->AddComponent<engine::Image>()->color = Color(0.06f, 0.05f, 0.18f, 0.6f);
    engine::Image* card = ShellArt::Picture("Card", panel->transform(), ShellArt::Rounded(), Color::white(),
                                            {0.5f, 0.5f}, {0, 0}, {800, 1160});
    ShellArt::Label("Title", card->transform(), "Paused", 100, ShellArt::kInk, {0.5f, 1}, {0, -110}, {700, 130});
    struct Entry {
        const char* name;
        const char* label;
        ShellIcon icon;
        Color color;
    } entries[] = {
        {"ResumeButton", "RESUME", ShellIcon::Play, ShellArt::kAccept},
        {"PauseRestartButton", "RESTART", ShellIcon::Fighter, ShellArt::kArena},
        {"PauseHomeButton", "HOME", ShellIcon::Back, ShellArt::kSpinner},
        {"PauseSettingsButton", "SETTINGS", ShellIcon::Shield, ShellArt::kCoin},
    };
    std::vector<engine::Button*> buttons;
    float y = 190;
    // Push order fixes the indices used below, so reordering the entries would attach the handlers
    // to the wrong buttons. They are placed at y = 190, -25, -240 and -455; with a height of 170,
    // that leaves 45 between them.
    for (const Entry& e : entries) {
        buttons.push_back(
            ShellArt::BigButton(e.name, card->transform(), e.label, e.icon, e.color, {0.5f, 0.5f}, {0, y}, {620, 170}));
        y -= 215;
    }
    // The handlers hold this Ref instead of the raw pointer and test it before each use.
    engine::Ref<PauseMenu> m(menu);
    buttons[0]->cancel = true;  // Escape and a pad's B resume
    buttons[0]->onClick.AddListener([m] {
        if (m) m->Close();
    });
    buttons[1]->onClick.AddListener([m] {
        if (m) m->Restart();
    });
    buttons[2]->onClick.AddListener([m] {
        if (m) m->Home();
    });
    buttons[3]->onClick.AddListener([m] {
        Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
        if (m) m->OpenSettings();
    });
    panel->SetActive(false);

    engine::GameObject* settings = BuildSettingsScreen(85);
    // Closing the settings gives the focus back to the button that opened them. The button is
    // captured as a Ref by value, since the buttons vector is gone once this function returns.
    if (auto* sp = settings->GetComponent<SettingsPanel>())
        sp->onClosed = [b = engine::Ref<engine::Button>(buttons[3])] {
            if (auto* es = engine::EventSystem::current(); es && b) es->focus().SetFocus(b.get());
        };

    menu->panel = panel;
    menu->settings = settings;
    menu->resumeButton = buttons[0];
    // The manager is looked up at each call, not captured. Without one, pausing is allowed; with
    // one, only until the match is finished.
    menu->canPause = [] {
        const Wobbet::GameManager* gm = Wobbet::GameManager::instance.get();
        return !gm || !gm->isGameFinished();
    };
    menu->onRestart = [] {
        if (Wobbet::UI* ui = Wobbet::UI::instance.get()) ui->Restart();
    };
    menu->onHome = [] {
        Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
        engine::SceneManager::LoadScene(BackButton::kHomeScene);
    };
}

}  // namespace content
