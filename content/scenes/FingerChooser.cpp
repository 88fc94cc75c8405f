// The finger chooser: everybody puts a finger on the screen, START runs the hop, one circle wins.
#include "content/scenes/Scenes.h"

#if HAVE_WOBBET_PARTYTOOLS
#include "content/prefabs/PartyArt.h"
#include "content/prefabs/PartyScreen.h"
#include "content/prefabs/PartyTouchItem.h"
#include "content/prefabs/Services.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/App/PadFingers.h"
#include "game/App/ShellArt.h"
#include "game/PartyTools/UIClassic.h"

namespace content {

namespace {
using engine::Color;

/// Circle colours: bright and far apart, so that neighbouring fingers read as different.
const std::vector<Color> kFingerColors = {
    {1.00f, 0.33f, 0.33f, 1}, {1.00f, 0.62f, 0.16f, 1}, {1.00f, 0.87f, 0.18f, 1}, {0.45f, 0.88f, 0.26f, 1},
    {0.16f, 0.80f, 0.62f, 1}, {0.22f, 0.74f, 1.00f, 1}, {0.40f, 0.47f, 1.00f, 1}, {0.70f, 0.38f, 1.00f, 1},
    {1.00f, 0.40f, 0.78f, 1}, {0.96f, 0.96f, 0.96f, 1},
};

engine::GameObject* PlaceStartGroup(engine::Transform* canvas) {
    auto* group = ShellArt::Element("StartGroup", canvas, {0.5f, 0.5f}, {0, 60}, {960, 760});
    ShellArt::Picture("Halo", group, PartyArt::Glow(), Color(0.55f, 0.9f, 0.75f, 0.5f), {0.5f, 0.5f}, {0, 140},
                      {520, 520})
        ->raycastTarget = false;
    ShellArt::Picture("Icon", group, ShellArt::Icon(ShellIcon::Fingers), Color(1, 1, 1, 0.92f), {0.5f, 0.5f}, {0, 140},
                      {300, 300})
        ->raycastTarget = false;
    ShellArt::Label("Instruction", group, "Everyone put a finger on the screen", 56, Color::white(), {0.5f, 0.5f},
                    {0, -110}, {1000, 90});
    ShellArt::Label("Hint", group, "Keep them still and press START", 46, Color(1, 1, 1, 0.75f), {0.5f, 0.5f}, {0, -250},
                    {900, 80}, false);
    return group->gameObject();
}
}  // namespace

void BuildFingerChooser() {
    PartyScreen::Camera(Color(0.08f, 0.07f, 0.20f));
    PlaceServices();

    engine::Transform* canvas =
        PartyScreen::Canvas("Canvas", PartyArt::Backdrop(Color(0.06f, 0.06f, 0.17f), Color(0.20f, 0.13f, 0.42f), "ChooserBackdrop", 0.45f));
    PartyScreen::Title(canvas, "Finger Chooser");
    engine::GameObject* startGroup = PlaceStartGroup(canvas);

    // Circles go between the instructions and the buttons.
    auto* holder = engine::GameObject::Create<engine::RectTransform>("TouchItemHolder", canvas);
    static_cast<engine::RectTransform*>(holder->transform())->Stretch();

    engine::Button* start = ShellArt::BigButton("StartButton", canvas, "START", ShellIcon::Play, ShellArt::kFingers,
                                                {0.5f, 0}, {0, 250}, {620, 190});
    PartyScreen::Keys(start, {engine::KeyCode::Return, engine::KeyCode::Space});
    PartyScreen::Pads(start, {engine::PadButton::Start, engine::PadButton::X});
    engine::Button* reset = ShellArt::BigButton("ResetButton", canvas, "AGAIN", ShellIcon::Fingers, ShellArt::kArena,
                                                {0.5f, 0}, {0, 250}, {620, 190});
    PartyScreen::Keys(reset, {engine::KeyCode::R, engine::KeyCode::Return, engine::KeyCode::Space});
    PartyScreen::Pads(reset, {engine::PadButton::Start, engine::PadButton::X});
    PartyScreen::Back(canvas);

    auto* chooser = engine::GameObject::Create("UIClassic")->AddComponent<UIClassic>();
    chooser->gameObject()->AddComponent<PadFingers>();  // a held A on each pad is a finger
    chooser->colors = kFingerColors;
    chooser->startBtn = start->gameObject();
    chooser->resetBtn = reset->gameObject();
    chooser->startGroup = startGroup;
    chooser->touchItemHolder = static_cast<engine::RectTransform*>(holder->transform());
    chooser->touchItem = PartyTouchItem();
    start->onClick.AddListener([c = engine::Ref<UIClassic>(chooser)] {
        if (c) c->StartGame();
    });
    reset->onClick.AddListener([c = engine::Ref<UIClassic>(chooser)] {
        if (c) c->ResetGame();
    });
    start->gameObject()->SetActive(false);
    reset->gameObject()->SetActive(false);
}

}  // namespace content
#endif
