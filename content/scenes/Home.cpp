// The home screen: the arena and the three party tools, the mute toggles and the home music.
#include "content/prefabs/Services.h"
#include "content/prefabs/SettingsScreen.h"
#include "content/scenes/AspectFit.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/App/AudioToggle.h"
#include "game/App/ShellArt.h"
#include "game/App/UIHome.h"
#include "game/Tamsel/Audio/BGM.h"
#include "game/Tamsel/Audio/MusicState.h"
#if HAVE_WOBBET_APP_ADS
#include "game/App/Ads/UIAdLoader.h"
#endif

namespace content {

namespace {
using engine::Color;

void PlaceMusic() {
    auto* go = engine::GameObject::Create("BGM");
    auto* src = go->AddComponent<engine::AudioSource>();
    src->SetPlayOnAwake(false);
    src->SetLoop(true);
    src->SetVolume(0.55f);
    // The music flag first: its start mutes the source before the music starts (start hooks run
    // in creation order), so a muted start is traced as muted.
    go->AddComponent<Tamsel::MusicState>();
    auto* bgm = go->AddComponent<Tamsel::BGM>();
    bgm->bgms = {engine::AudioClips::Load("MusicHome")};
}

void PlaceToggle(const char* name, engine::Transform* canvas, Tamsel::AudioCategory channel, ShellIcon on,
                 ShellIcon off, float x) {
    engine::Button* button = ShellArt::RoundButton(name, canvas, on, {0.5f, 0.5f}, {x, -790}, 170);
    auto* toggle = button->gameObject()->AddComponent<AudioToggle>();
    toggle->channel = channel;
    toggle->icon = button->transform()->Find("Face/Icon")->gameObject()->GetComponent<engine::Image>();
    toggle->onSprite = ShellArt::Icon(on);
    toggle->offSprite = ShellArt::Icon(off);
}

/// The pad that opens a mode is the user's from then on (the arena's fighter, the tools' keys).
void ClaimPadOnPress(engine::Button* b) {
    b->onClick.AddListener([] {
        engine::InputSystem& in = engine::Input::system();
        const engine::InputActions& acts = in.actions();
        // Opened with a key, a click or a touch, no pad is the user's in particular.
        const bool byPad = acts.down(engine::InputAction::Press) && acts.source(engine::InputAction::Press) >= 0;
        in.ClaimUserPad(byPad ? acts.source(engine::InputAction::Press) : -1);
    });
}

#if HAVE_WOBBET_APP_ADS
/// The one-time ad loader: the first home visit of a run shows a short loading card (the game
/// is frozen meanwhile, which costs nothing on this screen).
void PlaceAdLoader() {
    auto* canvas = ShellArt::Canvas("AdLoaderCanvas", 20, false);
    auto* panel = engine::GameObject::Create<engine::RectTransform>("AdLoaderPanel", canvas->transform());
    static_cast<engine::RectTransform*>(panel->transform())->Stretch();
    panel->AddComponent<engine::Image>()->color = Color(0.10f, 0.06f, 0.25f, 0.45f);
    auto* card = ShellArt::Picture("Card", panel->transform(), ShellArt::Rounded(), Color::white(), {0.5f, 0.5f},
                                   {0, 0}, {760, 330});
    ShellArt::Label("Loading", card->transform(), "Getting ready...", 60, ShellArt::kInk, {0.5f, 1}, {0, -95},
                    {700, 90});
    ShellArt::Picture("Track", card->transform(), ShellArt::Rounded(), Color(0.90f, 0.90f, 0.96f), {0.5f, 0}, {0, 95},
                      {620, 70})
        ->raycastTarget = false;
    // The bar at its native size, so that filling it cuts a rounded bar rather than squashing one.
    auto* filler = ShellArt::Picture("Filler", card->transform(), ShellArt::Bar(620, 70), ShellArt::kFingers, {0.5f, 0},
                                     {0, 95}, {620, 70});
    filler->type = engine::Image::Type::Filled;
    filler->fillMethod = engine::Image::FillMethod::Horizontal;
    filler->fillOrigin = engine::Image::FillOrigin::Left;
    filler->fillAmount = 0;
    filler->raycastTarget = false;
    panel->SetActive(false);

    auto* adLoader = canvas->AddComponent<UIAdLoader>();
    adLoader->loader = panel;
    adLoader->filler = filler;
    adLoader->adDur = 1.5f;
}
#endif
}  // namespace

void BuildHome() {
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.47f, 0.60f, 1.0f);
    FitOrthographic(cam);
    PlaceServices();
    PlaceMusic();

    auto* canvasGo = ShellArt::Canvas("Canvas", 0, true);
    auto* canvas = canvasGo->transform();
    auto* home = canvasGo->AddComponent<UIHome>();

    ShellArt::Label("TitleShadow", canvas, "Wobbet", 190, Color(0.16f, 0.13f, 0.35f, 0.35f), {0.5f, 0.5f}, {0, 708},
                    {1000, 240});
    auto* title = ShellArt::Label("Title", canvas, "Wobbet", 190, Color::white(), {0.5f, 0.5f}, {0, 718}, {1000, 240});
    auto* outline = title->gameObject()->AddComponent<engine::Outline>();
    outline->effectColor = ShellArt::kInk;
    outline->effectDistance = {6, -6};
    ShellArt::Label("Subtitle", canvas, "What are we playing?", 56, Color(1, 1, 1, 0.92f), {0.5f, 0.5f}, {0, 575},
                    {1000, 80}, false);

    engine::Button* arena = ShellArt::BigButton("ArenaButton", canvas, "ARENA", ShellIcon::Fighter, ShellArt::kArena,
                                                {0.5f, 0.5f}, {0, 320}, {900, 300});
    ClaimPadOnPress(arena);
    arena->onClick.AddListener([h = engine::Ref<UIHome>(home)] { h->LoadRandomLevel(); });
    ShellArt::Label("PartyHeading", canvas, "PARTY TOOLS", 46, Color(1, 1, 1, 0.85f), {0.5f, 0.5f}, {0, 100},
                    {900, 60});
    struct Mode {
        const char* button;
        const char* label;
        ShellIcon icon;
        Color color;
        const char* scene;
        float y;
    } modes[] = {
        {"FingerChooserButton", "Finger Chooser", ShellIcon::Fingers, ShellArt::kFingers, "FingerChooser", -60},
        {"SpinnerButton", "Spinner", ShellIcon::Spinner, ShellArt::kSpinner, "Spinner", -300},
        {"CoinFlipButton", "Coin Flip", ShellIcon::Coin, ShellArt::kCoin, "CoinFlip", -540},
    };
    for (const Mode& m : modes) {
        engine::Button* b =
            ShellArt::BigButton(m.button, canvas, m.label, m.icon, m.color, {0.5f, 0.5f}, {0, m.y}, {900, 200});
        ClaimPadOnPress(b);
        b->onClick.AddListener([h = engine::Ref<UIHome>(home), scene = std::string(m.scene)] { h->LoadScene(scene); });
    }

    PlaceToggle("SoundToggle", canvas, Tamsel::AudioCategory::SoundEffect, ShellIcon::SoundOn, ShellIcon::SoundOff,
                -110);
    PlaceToggle("MusicToggle", canvas, Tamsel::AudioCategory::BackgroundMusic, ShellIcon::MusicOn, ShellIcon::MusicOff,
                110);
    // The gear at the top right opens the settings screen, above everything else on the screen.
    PlaceSettingsGear("SettingsButton", canvas, BuildSettingsScreen(30));
#if HAVE_WOBBET_APP_ADS
    PlaceAdLoader();
#endif
}

}  // namespace content
