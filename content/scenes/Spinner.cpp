// The spinner: a wheel on a 2D rigid body (the standard twelve sectors, or the player's own
// wheel of 2 to 24), the SPIN button, the result card and the entry editor.
#include "content/scenes/AspectFit.h"
#include "content/scenes/Scenes.h"

#if HAVE_WOBBET_PARTYTOOLS
#include "content/prefabs/PartyArt.h"
#include "content/prefabs/PartyScreen.h"
#include "content/prefabs/PartyWheelEditor.h"
#include "content/prefabs/PartyWidgets.h"
#include "content/prefabs/Services.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/App/ShellArt.h"
#include "game/PartyTools/PartyPrefs.h"
#include "game/PartyTools/Whirlo/SpinnerRound.h"
#include "game/PartyTools/Whirlo/SpinnerVisit.h"
#include "game/PartyTools/Whirlo/UISpin.h"
#include "game/PartyTools/Whirlo/WheelEditor.h"
#include "game/PartyTools/Whirlo/WheelEntries.h"
#include "game/PartyTools/Whirlo/WheelStore.h"
#include "game/Tamsel/Audio/AudioState.h"

namespace content {

namespace {
using engine::Color;

/// The wheel's sectors: label k and colour k sit under the marker at rotation k x 30 degrees.
const std::vector<std::string> kLabels = {"Truth", "Dare", "Sing",  "Dance", "Joke",  "Pass",
                                          "Hug",   "Mime", "Story", "Wink",  "Cheer", "Bonus"};
const std::vector<Color> kColors = {
    {0.98f, 0.33f, 0.36f, 1}, {1.00f, 0.58f, 0.20f, 1}, {0.99f, 0.80f, 0.19f, 1}, {0.56f, 0.82f, 0.25f, 1},
    {0.16f, 0.75f, 0.52f, 1}, {0.13f, 0.72f, 0.80f, 1}, {0.24f, 0.55f, 0.96f, 1}, {0.42f, 0.40f, 0.93f, 1},
    {0.63f, 0.36f, 0.90f, 1}, {0.85f, 0.34f, 0.80f, 1}, {0.97f, 0.38f, 0.62f, 1}, {0.55f, 0.45f, 0.38f, 1},
};

constexpr float kWheelY = 90, kWheelSize = 920;

engine::Image* Plain(engine::Image* image) {
    image->raycastTarget = false;
    return image;
}

/// This visit's earlier results, newest last ("" when there are none).
std::string HistoryLine(const std::vector<std::string>& history) {
    if (history.empty()) return {};
    std::string line = "Earlier: ";
    const size_t from = history.size() > 6 ? history.size() - 6 : 0;
    for (size_t i = from; i < history.size(); ++i) line += (i > from ? "  \u00B7  " : "") + history[i];
    return line;
}

/// The final-winner card of an elimination round (hidden until one entry is left).
engine::GameObject* PlaceFinalCard(engine::Transform* canvas, Whirlo::SpinnerRound* round) {
    engine::Image* veil = content::PartyWidgets::Veil("FinalWinner", canvas, 0.65f);
    engine::Image* card = ShellArt::Picture("FinalCard", veil->transform(), ShellArt::Rounded(), Color::white(),
                                            {0.5f, 0.5f}, {0, 60}, {940, 720});
    Plain(ShellArt::Picture("FinalStar", card->transform(), content::PartyArt::Star(), ShellArt::kCoin, {0.5f, 1},
                            {0, -120}, {170, 170}));
    ShellArt::Label("FinalHeading", card->transform(), "Last one standing", 52, Color(0.16f, 0.13f, 0.35f, 0.7f),
                    {0.5f, 1}, {0, -255}, {860, 70});
    round->finalText =
        ShellArt::Label("FinalText", card->transform(), "", 104, ShellArt::kInk, {0.5f, 1}, {0, -380}, {880, 150});
    round->newRoundBtn = ShellArt::BigButton("NewRoundButton", card->transform(), "NEW ROUND", ShellIcon::Spinner,
                                             ShellArt::kSpinner, {0.5f, 0}, {0, 120}, {640, 160});
    veil->gameObject()->SetActive(false);
    return veil->gameObject();
}
}  // namespace

void BuildSpinner() {
    FitOrthographic(PartyScreen::Camera(Color(0.55f, 0.30f, 0.75f)));
    PlaceServices();

    engine::Transform* canvas = PartyScreen::Canvas(
        "Canvas", PartyArt::Backdrop(Color(0.52f, 0.26f, 0.86f), Color(1.00f, 0.46f, 0.70f), "SpinnerBackdrop"));
    PartyScreen::Title(canvas, "Spinner");

    // The wheel: the player's own when one is chosen (and what is left of it in an elimination
    // round), otherwise the standard twelve.
    const std::string wheelName = Whirlo::WheelStore::Current();
    Whirlo::WheelEntries own(Whirlo::WheelStore::Entries(wheelName));
    const bool custom = !wheelName.empty() && own.size() >= Whirlo::WheelEntries::kMin;
    const std::vector<std::string> entries = custom ? own.entries() : kLabels;
    Whirlo::SpinnerVisit& visit = Whirlo::SpinnerVisit::current();
    const std::vector<std::string> labels = visit.Shown(custom ? wheelName : std::string(), entries);
    const int sectors = static_cast<int>(labels.size());
    const std::vector<Color> colors = custom || sectors != 12 ? PartyArt::WheelColors(kColors, sectors) : kColors;
    const bool numbered = PartyPrefs::Flag(PartyPrefs::kColorBlindAid);

    // The wheel: its picture turns with the body; shadow and marker stay.
    Plain(ShellArt::Picture("WheelShadow", canvas, ShellArt::Disc(), Color(0.15f, 0.05f, 0.30f, 0.30f), {0.5f, 0.5f},
                            {0, kWheelY - 22}, {kWheelSize * 0.97f, kWheelSize * 0.97f}));
    engine::Image* wheel =
        Plain(ShellArt::Picture("Wheel", canvas, PartyArt::Wheel(labels, colors, 1024, sectors, numbered),
                                Color::white(), {0.5f, 0.5f}, {0, kWheelY}, {kWheelSize, kWheelSize}));
    auto* body = wheel->gameObject()->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetConstraints(engine::RigidbodyConstraints2D::FreezePosition);
    // With an inertia of 1 the torque range below reads as start speeds in radians per second.
    body->SetInertia(1);
    body->SetAngularDrag(Whirlo::UISpin::minAngular);
    auto* sound = wheel->gameObject()->AddComponent<engine::AudioSource>();
    sound->SetClip(engine::AudioClips::Load("Spin"));
    sound->SetPlayOnAwake(false);
    sound->SetLoop(true);
    sound->SetVolume(0.8f);
    // The whirr is an effect: it follows the sound toggle, muted from the start when sound is off.
    wheel->gameObject()->AddComponent<Tamsel::AudioState>();
    // The pointer's tip rests on the sectors just inside the rim.
    Plain(ShellArt::Picture("Marker", canvas, PartyArt::Marker(), Color::white(), {0.5f, 0.5f},
                            {0, kWheelY + kWheelSize * 0.47f + 64}, {128, 160}));

    engine::Button* spin = ShellArt::BigButton("SpinButton", canvas, "SPIN", ShellIcon::Spinner, ShellArt::kSpinner,
                                               {0.5f, 0}, {0, 250}, {620, 190});
    PartyScreen::Keys(spin, {engine::KeyCode::Space, engine::KeyCode::Return});
    PartyScreen::Pads(spin, {engine::PadButton::A});

    // This visit's earlier results, under the wheel (the result card covers them when open).
    const std::string earlier = HistoryLine(visit.history);
    ShellArt::Label("SpinHistory", canvas, earlier, 34, Color(1, 1, 1, 0.9f), {0.5f, 0}, {0, 420}, {1000, 60})
        ->gameObject()
        ->SetActive(!earlier.empty());
    engine::Button* edit =
        PartyWidgets::TextButton("EditWheelButton", canvas, "EDIT", ShellArt::kInk, {1, 1}, {-130, -110}, {200, 96}, 40)
            .button;

    // The result card (below the wheel, so the marker's sector stays in view).
    engine::Image* card =
        ShellArt::Picture("SpinResult", canvas, ShellArt::Rounded(), Color::white(), {0.5f, 0}, {0, 300}, {940, 500});
    ShellArt::Label("Heading", card->transform(), "The wheel says", 46, Color(0.16f, 0.13f, 0.35f, 0.7f), {0.5f, 1},
                    {0, -60}, {860, 70}, false);
    Plain(ShellArt::Picture("SwatchRing", card->transform(), ShellArt::Disc(), ShellArt::kInk, {0, 1}, {160, -200},
                            {170, 170}));
    engine::Image* swatch = Plain(ShellArt::Picture("ResultColor", card->transform(), ShellArt::Disc(), Color::white(),
                                                    {0, 1}, {160, -200}, {146, 146}));
    engine::Text* label =
        ShellArt::Label("ResultText", card->transform(), "", 112, ShellArt::kInk, {0.5f, 1}, {90, -200}, {620, 150});
    engine::Button* restart = ShellArt::BigButton("RestartButton", card->transform(), "SPIN AGAIN", ShellIcon::Spinner,
                                                  ShellArt::kSpinner, {0.5f, 0}, {0, 110}, {640, 160});
    PartyScreen::Keys(restart, {engine::KeyCode::R, engine::KeyCode::Return, engine::KeyCode::Space});
    PartyScreen::Pads(restart, {engine::PadButton::A});
    auto* round = card->gameObject()->AddComponent<Whirlo::SpinnerRound>();
    round->seedText = ShellArt::Label("SpinSeed", card->transform(), "", 26, Color(0.16f, 0.13f, 0.35f, 0.55f), {1, 0},
                                      {-150, 28}, {280, 36}, false);
    round->roundText = ShellArt::Label("RoundText", card->transform(), "", 34, Color(0.16f, 0.13f, 0.35f, 0.7f),
                                       {0.5f, 0}, {0, 232}, {860, 50}, false);
    round->undoBtn = PartyWidgets::TextButton("UndoRemoveButton", card->transform(), "UNDO", ShellArt::kInk, {1, 1},
                                              {-120, -60}, {190, 76}, 34)
                         .button;
    round->undoBtn->gameObject()->SetActive(false);
    engine::Button* back = PartyScreen::Back(canvas);
    back->onClick.AddListener([] { Whirlo::SpinnerVisit::current().Clear(); });

    auto* ui = engine::GameObject::Create("UISpin")->AddComponent<Whirlo::UISpin>();
    ui->spinResults = labels;
    ui->resultColors = colors;
    ui->sectorCount = sectors;
    ui->fastDur = 5.0f;
    // 16..27.82 rad/s: 917 to 1594 degrees per second, a spin of about 8.5 to 9 seconds in all.
    // The wheel's whole travel grows in step with the push (274.1 degrees per rad/s), so this range
    // spans exactly nine turns (4356 to 7596 degrees): every final angle, and so every sector,
    // is equally likely. (A range of 16..28 spanned 9.14 turns and favoured the 50 degrees the
    // extra part of a turn covers by a ninth; `party_fairness travel` measures it.)
    ui->minForce = 16.0f;
    ui->maxForce = 27.82f;
    ui->resultColor = swatch;
    ui->spinBtn = spin;
    ui->spinResultText = label;
    ui->spinSound = sound;
    // The snap eases out (fast start, gentle arrival, no overshoot); the pitch follows the speed
    // in a straight line, so the ratchet's clicks keep pace with the passing sectors.
    ui->endEase = engine::AnimationCurve({engine::Keyframe(0, 0, 0, 2.2f), engine::Keyframe(1, 1, 0, 0)});
    ui->pitchEase = engine::AnimationCurve::Linear(0, 0, 1, 1);
    ui->spinBody = body;
    ui->spinResult = card->gameObject();
    ui->Validate();
    restart->onClick.AddListener([u = engine::Ref<Whirlo::UISpin>(ui)] {
        if (u) u->Restart();
    });

    round->wheelName = custom ? wheelName : std::string();
    round->wheelEntries = entries;
    round->spin = ui;
    round->finalCard = PlaceFinalCard(canvas, round);
    round->Bind();

    Whirlo::WheelEditor* editor = PlaceWheelEditor(canvas, kLabels);
    // Hidden while typing, so that no key shortcut under the editor (Space, Return, R, Escape) fires.
    editor->hideWhileOpen = {spin->gameObject(), restart->gameObject(), edit->gameObject(), back->gameObject()};
    edit->onClick.AddListener([e = engine::Ref<Whirlo::WheelEditor>(editor), u = engine::Ref<Whirlo::UISpin>(ui)] {
        // The wheel cannot change under a spin (once its card is open it may).
        if (e && u && (!u->isSpinning || (u->spinResult && u->spinResult->activeSelf()))) e->Open();
    });
}

}  // namespace content
#endif
