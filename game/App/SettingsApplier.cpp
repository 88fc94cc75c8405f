/*
 * Keeps the volumes and the frame-rate label in line with the settings. Apply runs at start and on
 * each change; it builds the label's canvas when first wanted and afterwards only shows or hides
 * it. FpsLabel counts its own updates against wall time.
 */
#include "game/App/SettingsApplier.h"

#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/App/GameSettings.h"
#include "game/App/ShellArt.h"

void SettingsApplier::Start() {
    token_ = GameSettings::onChanged.Subscribe([this] { Apply(); });
    // The event reports changes only, so the values already stored need this one pass.
    Apply();
}

void SettingsApplier::OnDestroy() {
    // The handler captures a bare `this`, so it has to go before the object does.
    GameSettings::onChanged.Unsubscribe(token_);
    token_ = 0;
}

void SettingsApplier::Apply() {
    GameSettings::ApplyVolumes();
    const bool show = GameSettings::showFps();
    if (show && !fps_) {
        engine::GameObject* canvas = ShellArt::Canvas("FpsCanvas", 100, false);
        canvas->runsWhilePaused = true;
        engine::Text* text = ShellArt::Label("Fps", canvas->transform(), "", 40, engine::Color(1, 1, 1, 0.9f), {0, 1},
                                             {130, -40}, {240, 60});
        text->gameObject()->AddComponent<FpsLabel>()->label = text;
        fps_ = canvas;
    }
    if (fps_ && fps_->activeSelf() != show) fps_->SetActive(show);
}

void FpsLabel::Update() {
    // Wall time: the frame rate is about the machine, not the game's clocks (which a pause stops).
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (since_ < 0) since_ = now;
    ++frames_;
    if (now - since_ < 0.5) return;
    // 30 updates in 0.5 s show as 60. Dividing by the time really elapsed keeps the figure right
    // when the window runs over half a second.
    const int fps = static_cast<int>(std::lround(frames_ / (now - since_)));
    if (label) label->text = std::to_string(fps) + " FPS";
    since_ = now;
    frames_ = 0;
}
