// The finger chooser: everybody puts a finger on the screen, START runs the hop, one circle wins.
#include "content/scenes/AspectFit.h"
#include "content/scenes/Scenes.h"

#if HAVE_WOBBET_PARTYTOOLS
#include "content/prefabs/PartyArt.h"
#include "content/prefabs/PartyScreen.h"
#include "content/prefabs/PartyTouchItem.h"
#include "content/prefabs/PartyWidgets.h"
#include "content/prefabs/Services.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/App/PadFingers.h"
#include "game/App/ShellArt.h"
#include "game/PartyTools/InstructionDodge.h"
#include "game/PartyTools/PartyPrefs.h"
#include "game/PartyTools/UIClassic.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Tamsel/PrefsType/PrefStore.h"

#include <algorithm>
#include <string>

namespace content {

namespace {
using engine::Color;

/// Circle colours: bright and far apart, so that neighbouring fingers read as different.
const std::vector<Color> kFingerColors = {
    {1.00f, 0.33f, 0.33f, 1}, {1.00f, 0.62f, 0.16f, 1}, {1.00f, 0.87f, 0.18f, 1}, {0.45f, 0.88f, 0.26f, 1},
    {0.16f, 0.80f, 0.62f, 1}, {0.22f, 0.74f, 1.00f, 1}, {0.40f, 0.47f, 1.00f, 1}, {0.70f, 0.38f, 1.00f, 1},
    {1.00f, 0.40f, 0.78f, 1}, {0.96f, 0.96f, 0.96f, 1},
};

/// Team colours: four that read apart for most kinds of colour blindness too (with letters).
const std::vector<Color> kTeamColors = {
    {0.20f, 0.55f, 1.00f, 1}, {1.00f, 0.55f, 0.10f, 1}, {0.85f, 0.25f, 0.85f, 1}, {0.25f, 0.85f, 0.45f, 1}};

// Builds the label for the mode button. The counted modes write into one static string and return
// a pointer into it, so the next counted call changes what an earlier pointer shows; copy the text
// at once, as the assignment to modeText->text does. The count is read for Winners and Teams only:
// Winners with 3 gives "3 winners", while Order ignores the number.
const char* ModeName(UIClassic::Mode m, int count) {
    static std::string text;
    switch (m) {
        case UIClassic::Mode::OneWinner:
            return "One winner";
        case UIClassic::Mode::Winners:
            text = std::to_string(count) + " winners";
            return text.c_str();
        case UIClassic::Mode::Teams:
            text = std::to_string(count) + " teams";
            return text.c_str();
        case UIClassic::Mode::Order:
            return "Order";
    }
    // Reached only by a value outside the four cases, which then gets an empty label.
    return "";
}

/// The mode switch on the waiting screen: MODE cycles one winner, N winners, teams, order; the
/// count button cycles N (2..5) or the teams (2..4). Both stay as typed preferences.
void PlaceModes(engine::Transform* group, UIClassic* chooser) {
    // The label starts empty because the first call of show() below fills it in.
    auto mode = PartyWidgets::TextButton("ChooserModeButton", group, "", Color(1, 1, 1, 0.92f), {0.5f, 1}, {-150, -300},
                                         {520, 100}, 40, ShellArt::kInk);
    auto count = PartyWidgets::TextButton("ChooserCountButton", group, "COUNT", ShellArt::kFingers, {0.5f, 1},
                                          {250, -300}, {200, 100}, 40);
    // The listeners run long after this function has returned, so they capture these Refs by value
    // and test them before use instead of holding raw pointers.
    engine::Ref<engine::Text> modeText(mode.label);
    engine::Ref<engine::GameObject> countObj(count.button->gameObject());
    engine::Ref<UIClassic> c(chooser);
    auto show = [c, modeText, countObj] {
        if (!c) return;
        // For OneWinner and Order this picks the team count, which does no harm because ModeName
        // ignores the number there.
        const int n = c->mode == UIClassic::Mode::Winners ? c->winnersWanted : c->teams;
        if (modeText) modeText->text = ModeName(c->mode, n);
        // The count button is shown only in the two modes that have a number to change.
        if (countObj) countObj->SetActive(c->mode == UIClassic::Mode::Winners || c->mode == UIClassic::Mode::Teams);
    };
    // Run once by hand so that the restored mode is on the button before anybody presses it. It
    // reads the chooser's mode and counts, which therefore have to be set before this function is
    // called.
    show();
    mode.button->onClick.AddListener([c, show] {
        // Presses are ignored once a game has started, so the rules cannot change in the middle of
        // a run.
        if (!c || c->isGameStarted) return;
        Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
        // Steps to the next mode and wraps: 2 becomes 3, and 3 becomes 4 % 4 = 0. A fifth mode
        // would need a new divisor here and a new upper limit where the preference is loaded.
        c->mode = static_cast<UIClassic::Mode>((static_cast<int>(c->mode) + 1) % 4);
        Tamsel::PrefStore::SetInt(PartyPrefs::kChooserMode, static_cast<int>(c->mode));
        show();
    });
    count.button->onClick.AddListener([c, show] {
        if (!c || c->isGameStarted) return;
        Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
        if (c->mode == UIClassic::Mode::Winners) {
            // Goes 2, 3, 4, 5 and back to 2. The same limits are used when the saved number is
            // loaded, so the two places have to change together.
            c->winnersWanted = c->winnersWanted >= 5 ? 2 : c->winnersWanted + 1;
            Tamsel::PrefStore::SetInt(PartyPrefs::kChooserWinners, c->winnersWanted);
        } else {
            // Goes 2, 3, 4 and back to 2. This branch may assume Teams, since show() hides the
            // button in the modes without a count.
            c->teams = c->teams >= 4 ? 2 : c->teams + 1;
            Tamsel::PrefStore::SetInt(PartyPrefs::kChooserTeams, c->teams);
        }
        show();
    });
}

// Builds what is seen while waiting for fingers and returns its root, which the chooser later gets
// as startGroup. The mode buttons hang directly on that root and the texts on the Instructions
// element, so the dodge moves the texts and leaves the buttons where they are.
engine::GameObject* PlaceStartGroup(engine::Transform* canvas, UIClassic* chooser) {
    auto* startGroup = engine::GameObject::Create<engine::RectTransform>("StartGroup", canvas);
    static_cast<engine::RectTransform*>(startGroup->transform())->Stretch();
    PlaceModes(startGroup->transform(), chooser);
    // The instructions glide out from under fingers (and fade when there is nowhere to go).
    auto* group = ShellArt::Element("Instructions", startGroup->transform(), {0.5f, 0.5f}, {0, 60}, {960, 600});
    auto* dodge = group->gameObject()->AddComponent<InstructionDodge>();
    dodge->group = group->gameObject()->AddComponent<engine::CanvasGroup>();
    // The first place equals the position the group is created at; the others lie 320 units higher
    // and 390 lower.
    dodge->places = {{0, 60}, {0, 380}, {0, -330}};
    // The halo is created before the icon at the same centre, so it lies behind it. Neither
    // picture is a raycast target, so they do not take touches.
    ShellArt::Picture("Halo", group, PartyArt::Glow(), Color(0.55f, 0.9f, 0.75f, 0.5f), {0.5f, 0.5f}, {0, 140},
                      {520, 520})
        ->raycastTarget = false;
    ShellArt::Picture("Icon", group, ShellArt::Icon(ShellIcon::Fingers), Color(1, 1, 1, 0.92f), {0.5f, 0.5f}, {0, 140},
                      {300, 300})
        ->raycastTarget = false;
    ShellArt::Label("Instruction", group, "Everyone put a finger on the screen", 56, Color::white(), {0.5f, 0.5f},
                    {0, -110}, {1000, 90});
    ShellArt::Label("Hint", group, "Keep them still and press START", 46, Color(1, 1, 1, 0.75f), {0.5f, 0.5f},
                    {0, -250}, {900, 80}, false);
    return startGroup;
}
}  // namespace

// Builds the scene from back to front: backdrop and title, then the instructions, the circle
// holder and the buttons. The chooser is created early because the mode buttons need it, and gets
// its references to the later objects once they exist.
void BuildFingerChooser() {
    FitOrthographic(PartyScreen::Camera(Color(0.08f, 0.07f, 0.20f)));
    PlaceServices();

    engine::Transform* canvas = PartyScreen::Canvas(
        "Canvas", PartyArt::Backdrop(Color(0.06f, 0.06f, 0.17f), Color(0.20f, 0.13f, 0.42f), "ChooserBackdrop", 0.45f));
    PartyScreen::Title(canvas, "Finger Chooser");
    auto* chooser = engine::GameObject::Create("UIClassic")->AddComponent<UIClassic>();
    // The saved number is clamped before the cast, so a stored 7 becomes 3 and the mode is one the
    // switch knows. With nothing saved the fallback is 0.
    chooser->mode = static_cast<UIClassic::Mode>(std::clamp(PartyPrefs::Number(PartyPrefs::kChooserMode, 0), 0, 3));
    chooser->winnersWanted = std::clamp(PartyPrefs::Number(PartyPrefs::kChooserWinners, 2), 2, 5);
    chooser->teams = std::clamp(PartyPrefs::Number(PartyPrefs::kChooserTeams, 2), 2, 4);
    // There are four team colours and the team count stops at 4, so no two teams need to share
    // one.
    chooser->teamColors = kTeamColors;
    chooser->colorBlindAid = PartyPrefs::Flag(PartyPrefs::kColorBlindAid);
    // Has to follow the settings above, because the mode buttons read them as soon as they are
    // built.
    engine::GameObject* startGroup = PlaceStartGroup(canvas, chooser);

    // Circles go between the instructions and the buttons.
    auto* holder = engine::GameObject::Create<engine::RectTransform>("TouchItemHolder", canvas);
    static_cast<engine::RectTransform*>(holder->transform())->Stretch();

    // START and AGAIN have the same anchor, offset and size, so one takes the other's place on the
    // screen. They also share Return, Space and two pad buttons, so they are not meant to be
    // active together.
    engine::Button* start = ShellArt::BigButton("StartButton", canvas, "START", ShellIcon::Play, ShellArt::kFingers,
                                                {0.5f, 0}, {0, 250}, {620, 190});
    PartyScreen::Keys(start, {engine::KeyCode::Return, engine::KeyCode::Space});
    PartyScreen::Pads(start, {engine::PadButton::Start, engine::PadButton::X});
    engine::Button* reset = ShellArt::BigButton("ResetButton", canvas, "AGAIN", ShellIcon::Fingers, ShellArt::kArena,
                                                {0.5f, 0}, {0, 250}, {620, 190});
    PartyScreen::Keys(reset, {engine::KeyCode::R, engine::KeyCode::Return, engine::KeyCode::Space});
    PartyScreen::Pads(reset, {engine::PadButton::Start, engine::PadButton::X});
    PartyScreen::Back(canvas);
    chooser->seedText =
        ShellArt::Label("ChooserSeed", canvas, "", 30, Color(1, 1, 1, 0.7f), {0.5f, 0}, {0, 80}, {600, 44}, false);

    chooser->gameObject()->AddComponent<PadFingers>();  // a held A on each pad is a finger
    chooser->colors = kFingerColors;
    chooser->startBtn = start->gameObject();
    chooser->resetBtn = reset->gameObject();
    chooser->startGroup = startGroup;
    chooser->touchItemHolder = static_cast<engine::RectTransform*>(holder->transform());
    chooser->touchItem = PartyTouchItem();
    // The click reaches the chooser through a Ref tested at press time, so a press after the
    // chooser is gone does nothing.
    start->onClick.AddListener([c = engine::Ref<UIClassic>(chooser)] {
        if (c) c->StartGame();
    });
    reset->onClick.AddListener([c = engine::Ref<UIClassic>(chooser)] {
        if (c) c->ResetGame();
    });
    // Both buttons begin hidden. The chooser holds them as startBtn and resetBtn, and the
    // listeners and keys are already attached by now.
    start->gameObject()->SetActive(false);
    reset->gameObject()->SetActive(false);
}

}  // namespace content
#endif
