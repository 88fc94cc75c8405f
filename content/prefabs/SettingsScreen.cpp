// The settings screen: volumes beside the mute toggles, and the display and comfort switches.
#include "content/prefabs/SettingsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/App/AudioToggle.h"
#include "game/App/SettingsPanel.h"
#include "game/App/ShellArt.h"
#include "game/Tamsel/Audio/Audio.h"

namespace content {

namespace {
using engine::Color;
using engine::Vector2;

// Anchors at the top centre of the parent, so every y offset used with it is negative and counts
// downwards.
constexpr Vector2 kTop{0.5f, 1};
constexpr float kCardWidth = 940;

// Builds the track first, because it carries the Slider and is the parent of the fill and the
// handle. The caller still has to store the returned slider in the panel.
engine::Slider* PlaceSlider(const std::string& name, engine::Transform* parent, Vector2 pos) {
    engine::Image* track =
        ShellArt::Picture(name, parent, ShellArt::Rounded(), Color(0.86f, 0.86f, 0.93f), kTop, pos, {420, 44});
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    auto* fill = ShellArt::Picture("Fill", track->transform(), ShellArt::Rounded(), ShellArt::kFingers, {0, 0.5f},
                                   {0, 0}, {0, 44});
    // The fill and the handle ignore touches, so a press on either of them reaches the track,
    // where the Slider sits.
    fill->raycastTarget = false;
    auto* frt = static_cast<engine::RectTransform*>(fill->transform());
    // Anchors over the whole track with zero offsets leave the fill's size to its anchors alone,
    // so no fixed width is added to it.
    frt->SetAnchors({0, 0}, {1, 1});
    frt->SetOffsetMin({0, 0});
    frt->SetOffsetMax({0, 0});
    auto* handle =
        ShellArt::Picture("Handle", track->transform(), ShellArt::Disc(), Color::white(), {1, 0.5f}, {0, 0}, {76, 76});
    handle->raycastTarget = false;
    auto* ring = handle->gameObject()->AddComponent<engine::Outline>();
    ring->effectColor = Color(0.16f, 0.13f, 0.35f, 0.45f);
    ring->effectDistance = {0, -4};
    slider->fillRect = frt;
    slider->handleRect = static_cast<engine::RectTransform*>(handle->transform());
    slider->step = 0.1f;
    return slider;
}

/// One volume row: the mute toggle at the left, the slider, the percentage.
void VolumeRow(SettingsPanel& panel, engine::Transform* card, bool music, float y) {
    // The title is also the stem of the object names, giving MusicHeading and MusicValue or
    // SoundHeading and SoundValue.
    const char* title = music ? "Music" : "Sound";
    ShellArt::Label(std::string(title) + "Heading", card, title, 50, ShellArt::kInk, kTop, {-300, y}, {260, 70});
    const ShellIcon on = music ? ShellIcon::MusicOn : ShellIcon::SoundOn,
                    off = music ? ShellIcon::MusicOff : ShellIcon::SoundOff;
    // The controls sit 100 below the heading. Across the card the mute button spans -390 to -270,
    // the slider -200 to 220 and the percentage 275 to 435. The handle reaches 38 past the track's
    // end, to 258, so it still clears the number.
    engine::Button* mute = ShellArt::RoundButton(music ? "SettingsMusicToggle" : "SettingsSoundToggle", card, on, kTop,
                                                 {-330, y - 100}, 120);
    auto* toggle = mute->gameObject()->AddComponent<AudioToggle>();
    toggle->channel = music ? Tamsel::AudioCategory::BackgroundMusic : Tamsel::AudioCategory::SoundEffect;
    // This path has to match the child names that RoundButton creates, since the result is used
    // straight away. The toggle swaps the sprite on that same icon image.
    toggle->icon = mute->transform()->Find("Face/Icon")->gameObject()->GetComponent<engine::Image>();
    toggle->onSprite = ShellArt::Icon(on);
    toggle->offSprite = ShellArt::Icon(off);
    engine::Slider* slider = PlaceSlider(music ? "MusicVolumeSlider" : "SoundVolumeSlider", card, {10, y - 100});
    engine::Text* value = ShellArt::Label(std::string(title) + "Value", card, "100%", 46, ShellArt::kInk, kTop,
                                          {355, y - 100}, {160, 70});
    (music ? panel.musicVolume : panel.soundVolume) = slider;
    (music ? panel.musicValue : panel.soundValue) = value;
}

/// One switch: a wide rounded button with the setting's name at the left and ON/OFF at the right.
engine::Button* SwitchRow(SettingsPanel& panel, engine::Transform* card, const std::string& name,
                          const std::string& label, SettingsPanel::Switch which, float y) {
    // The root carries the Button while the face under it is the graphic the button tints. Rows
    // are 820 wide, which leaves 60 free on each side of the card.
    engine::RectTransform* root = ShellArt::Element(name, card, kTop, {0, y}, {kCardWidth - 120, 120});
    auto* face = ShellArt::Picture("Face", root, ShellArt::Rounded(), Color(0.93f, 0.93f, 0.98f), {0.5f, 0.5f}, {0, 0},
                                   {kCardWidth - 120, 120});
    // Centred at 290 and 540 wide, the name runs from 20 to 560 of the 820 wide face. The pill
    // starts at 625, so long names have little room to grow.
    engine::Text* text =
        ShellArt::Label("Label", face->transform(), label, 46, ShellArt::kInk, {0, 0.5f}, {290, 0}, {540, 100}, false);
    text->alignment = engine::TextAnchor::MiddleLeft;
    auto* pill = ShellArt::Picture("Pill", face->transform(), ShellArt::Rounded(), ShellArt::kSpinner, {1, 0.5f},
                                   {-110, 0}, {170, 80});
    pill->raycastTarget = false;
    engine::Text* state =
        ShellArt::Label("State", pill->transform(), "OFF", 40, Color::white(), {0.5f, 0.5f}, {0, 0}, {170, 80});
    auto* button = root->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = face;
    // The panel gets the row together with the parts that show its state. Rows are kept in the
    // order they are built, and QualityRow relies on its own being the last.
    panel.switches.push_back({which, button, state, pill});
    return button;
}

/// The picture-quality row: like a switch, its pill names the choice and each press steps on.
void QualityRow(SettingsPanel& panel, engine::Transform* card, float y) {
    // ShowFps is only a filler here, because SwitchRow needs some value; the entry is taken out of
    // the list again below.
    engine::Button* button =
        SwitchRow(panel, card, "GraphicsQualitySwitch", "Graphics", SettingsPanel::Switch::ShowFps, y);
    // Copied rather than referenced, because pop_back destroys the element. Leaving the entry in
    // would give the panel a second ShowFps switch tied to the quality button.
    SettingsPanel::SwitchRow row = panel.switches.back();
    panel.switches.pop_back();
    if (row.pill) {
        row.pill->color = ShellArt::kFingers;
        // Widening the pill from 170 to 220 moves its centre from -110 to -135, so its right edge
        // stays 25 from the face's edge. Its left edge lands at 575, still clear of the name,
        // which ends at 560.
        row.pill->rectTransform()->SetSizeDelta({220, 80});
        row.pill->rectTransform()->SetAnchoredPosition({-135, 0});
        row.state->rectTransform()->SetSizeDelta({220, 80});
    }
    panel.qualityButton = button;
    panel.qualityState = row.state;
}
}  // namespace

// The panel component is created before the rows because each row helper writes its widgets into
// it. The returned root, not the canvas, is what gets hidden and shown.
engine::GameObject* BuildSettingsScreen(int sortingOrder) {
    engine::GameObject* canvasGo = ShellArt::Canvas("SettingsCanvas", sortingOrder, false);
    // Lets the screen keep working when it is opened over a paused game.
    canvasGo->runsWhilePaused = true;
    engine::Transform* canvas = canvasGo->transform();
    auto* root = engine::GameObject::Create<engine::RectTransform>("SettingsPanel", canvas);
    static_cast<engine::RectTransform*>(root->transform())->Stretch();
    // A veil that catches every press meant for what is under the screen.
    root->AddComponent<engine::Image>()->color = Color(0.10f, 0.06f, 0.25f, 0.55f);
    auto* panel = root->AddComponent<SettingsPanel>();

    engine::Image* cardImage = ShellArt::Picture("Card", root->transform(), ShellArt::Rounded(), Color::white(),
                                                 {0.5f, 0.5f}, {0, 0}, {kCardWidth, 1640});
    engine::Transform* card = cardImage->transform();
    ShellArt::Label("Title", card, "Settings", 90, ShellArt::kInk, kTop, {0, -95}, {800, 120});
    // Sound comes first, then music 210 lower. The first row's mute button ends at -370 and the
    // next heading begins at -385, so the rows cannot move much closer.
    VolumeRow(*panel, card, false, -210);
    VolumeRow(*panel, card, true, -420);
    using S = SettingsPanel::Switch;
    // The rows are 120 tall and 140 apart, leaving gaps of 20. The quality row ends at -1320 and
    // DONE begins at -1440 on the 1640 tall card, so one more row would nearly fill that space.
    engine::Button* first = SwitchRow(*panel, card, "FullscreenSwitch", "Fullscreen", S::Fullscreen, -700);
    SwitchRow(*panel, card, "ReduceMotionSwitch", "Reduce motion", S::ReduceMotion, -840);
    SwitchRow(*panel, card, "ColorBlindAidSwitch", "Colour-blind aid", S::ColorBlindAid, -980);
    SwitchRow(*panel, card, "ShowFpsSwitch", "Show frame rate", S::ShowFps, -1120);
    QualityRow(*panel, card, -1260);
    engine::Button* done = ShellArt::BigButton("SettingsDoneButton", card, "DONE", ShellIcon::Back, ShellArt::kAccept,
                                               {0.5f, 0}, {0, 125}, {560, 150});
    done->cancel = true;
    panel->backButton = done;
    panel->firstFocus = first;
    (void)first;
    // Hidden only after everything is built and wired; the gear button shows it again by
    // activating this same object.
    root->SetActive(false);
    return root;
}

// The centre is fixed at 110 left of and 120 below the corner, so the 150 wide disc keeps 35 from
// the right edge and 45 from the top.
engine::Button* PlaceSettingsGear(const std::string& name, engine::Transform* canvas, engine::GameObject* screen) {
    engine::RectTransform* root = ShellArt::Element(name, canvas, {1, 1}, {-110, -120}, {150, 150});
    ShellArt::Picture("Shadow", root, ShellArt::Disc(), Color(0.16f, 0.13f, 0.35f, 0.25f), {0.5f, 0.5f}, {0, -10},
                      {150, 150})
        ->raycastTarget = false;
    auto* face = ShellArt::Picture("Face", root, ShellArt::Disc(), Color::white(), {0.5f, 0.5f}, {0, 0}, {150, 150});
    ShellArt::Label("Icon", face->transform(), "\u2699", 110, ShellArt::kInk, {0.5f, 0.5f}, {0, 6}, {150, 150}, false);
    auto* button = root->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = face;
    // The listener holds a Ref instead of a raw pointer, so once the screen has been destroyed a
    // press does nothing and plays no sound.
    button->onClick.AddListener([s = engine::Ref<engine::GameObject>(screen)] {
        if (!s) return;
        Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
        s->SetActive(true);
    });
    return button;
}

}  // namespace content
