/*
 * Connects the settings screen's widgets to GameSettings. Awake wires the listeners; those of the
 * switches and the quality button write a setting and then call Show, while a slider's updates
 * just its own percentage. OnEnable calls Show too, so values changed while the screen was hidden
 * are picked up.
 */
#include "game/App/SettingsPanel.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/App/GameSettings.h"
#include "game/Tamsel/Audio/Audio.h"

namespace {
// Pairs with Write below: a new Switch value needs a case in both, or its row reads as off and its
// clicks change nothing.
bool Read(SettingsPanel::Switch s) {
    using S = SettingsPanel::Switch;
    switch (s) {
        case S::Fullscreen:
            return GameSettings::fullscreen();
        case S::ReduceMotion:
            return GameSettings::reduceMotion();
        case S::ColorBlindAid:
            return GameSettings::colorBlindAid();
        case S::ShowFps:
            return GameSettings::showFps();
    }
    return false;
}
void Write(SettingsPanel::Switch s, bool on) {
    using S = SettingsPanel::Switch;
    switch (s) {
        case S::Fullscreen:
            GameSettings::SetFullscreen(on);
            break;
        case S::ReduceMotion:
            GameSettings::SetReduceMotion(on);
            break;
        case S::ColorBlindAid:
            GameSettings::SetColorBlindAid(on);
            break;
        case S::ShowFps:
            GameSettings::SetShowFps(on);
            break;
    }
}
// Rounds instead of cutting, so 0.996 shows as 100% and 0.294 as 29%.
std::string Percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%";
}
}  // namespace

void SettingsPanel::Awake() {
    // A second run would add every listener again, and one click would then flip a switch and flip
    // it back.
    if (wired_) return;
    wired_ = true;
    if (soundVolume)
        soundVolume->onValueChanged.AddListener([this](float v) {
            GameSettings::SetSoundVolume(v);
            if (soundValue) soundValue->text = Percent(v);
        });
    if (musicVolume)
        musicVolume->onValueChanged.AddListener([this](float v) {
            GameSettings::SetMusicVolume(v);
            if (musicValue) musicValue->text = Percent(v);
        });
    // The listener copies `which` instead of referring to the row, so it does not depend on
    // `switches` staying as it is.
    for (const SwitchRow& row : switches)
        if (row.button)
            row.button->onClick.AddListener([this, which = row.which] {
                Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
                // The new state is derived from the setting, not from the label. Show then reads
                // it again, so a fullscreen switch that did not take is shown as it really is.
                Write(which, !Read(which));
                Show();
            });
    if (qualityButton)
        qualityButton->onClick.AddListener([this] {
            Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
            using Q = engine::QualityMode;
            const Q now = GameSettings::graphicsQuality();
            // Goes round in a ring: Auto to High, High to Low, Low back to Auto.
            GameSettings::SetGraphicsQuality(now == Q::Auto ? Q::High : now == Q::High ? Q::Low : Q::Auto);
            Show();
        });
    if (backButton) backButton->onClick.AddListener([this] { Close(); });
}

void SettingsPanel::OnEnable() {
    Show();
    if (auto* es = engine::EventSystem::current(); es && firstFocus) es->focus().SetFocus(firstFocus.get());
}

void SettingsPanel::Show() {
    // Setting without notice matters: otherwise the listeners from Awake would store and save the
    // value again just because the screen was shown.
    if (soundVolume) soundVolume->SetValueWithoutNotify(GameSettings::soundVolume());
    if (musicVolume) musicVolume->SetValueWithoutNotify(GameSettings::musicVolume());
    if (soundValue) soundValue->text = Percent(GameSettings::soundVolume());
    if (musicValue) musicValue->text = Percent(GameSettings::musicVolume());
    if (qualityState) {
        std::string name = engine::ToString(GameSettings::graphicsQuality());
        // The shift from 'a' to 'A' is right only for the letters a to z, so a mode name with a
        // digit or a hyphen would come out garbled.
        for (char& c : name) c = static_cast<char>(c - 'a' + 'A');
        qualityState->text = name;
    }
    for (const SwitchRow& row : switches) {
        const bool on = Read(row.which);
        if (row.state) row.state->text = on ? "ON" : "OFF";
        if (row.pill)
            row.pill->color = on ? engine::Color(0.16f, 0.80f, 0.49f, 1) : engine::Color(0.62f, 0.62f, 0.72f, 1);
    }
}

void SettingsPanel::Close() {
    Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
    // The panel is hidden before onClosed runs, so the callback finds it already inactive.
    gameObject()->SetActive(false);
    if (onClosed) onClosed();
}
