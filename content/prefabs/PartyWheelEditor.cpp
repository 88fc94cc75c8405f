/*
 * Builds the wheel editor's panel and hands its controls to a WheelEditor component, which holds
 * the behaviour. PlaceWheelEditor lays out a card on a dimming veil: the entry rows made by
 * PlaceRow, the typing line, the toggles and, over them, a second panel listing the wheels. Each
 * control is stored in a field of the editor, then Bind is called and both panels are hidden. The
 * caller gets back an editor that is complete but not visible.
 */
#include "content/prefabs/PartyWheelEditor.h"

#include "content/prefabs/PartyWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/App/ShellArt.h"
#include "game/PartyTools/Whirlo/WheelEditor.h"

namespace content {

namespace {
using engine::Color;
// In the 1080 x 1920 reference the card leaves margins of 30 units at the sides and 60 above and
// below.
constexpr float kCardW = 1020, kCardH = 1800;
// Offsets are measured down from the card's top edge: row i sits at -215 - 50i, so the third row
// (i = 2) is at -315. The step exceeds the row height by 4, which is the gap between rows.
constexpr float kRowTop = -215, kRowStep = 50, kRowH = 46;
const Color kSoft(0.16f, 0.13f, 0.35f, 0.65f);
const Color kTool(0.42f, 0.40f, 0.93f, 1), kDanger(0.93f, 0.33f, 0.40f, 1), kGood(0.16f, 0.70f, 0.49f, 1);

// Creates entry row `i`, counted from 0, while object names and the number shown count from 1. The
// returned struct only points at the created objects, which belong to the hierarchy under `card`.
Whirlo::WheelEditor::Row PlaceRow(engine::Transform* card, int i) {
    Whirlo::WheelEditor::Row row;
    auto* root = ShellArt::Element("EntryRow" + std::to_string(i + 1), card, {0.5f, 1},
                                   {0, kRowTop - kRowStep * static_cast<float>(i)}, {kCardW - 60, kRowH});
    row.root = root->gameObject();
    // The whole name area is one button, so tapping anywhere on it picks the entry. Its caption
    // starts empty.
    auto name = PartyWidgets::TextButton("EntryName" + std::to_string(i + 1), root, "", Color(0.94f, 0.93f, 0.99f, 1),
                                         {0, 0.5f}, {355, 0}, {650, kRowH}, 30, ShellArt::kInk);
    name.label->alignment = engine::TextAnchor::MiddleLeft;
    // Moves the name to the right so that the row's number, placed at 30, has the left end to
    // itself.
    static_cast<engine::RectTransform*>(name.label->transform())->SetAnchoredPosition({62, 0});
    row.pick = name.button;
    row.name = name.label;
    // Relies on TextButton naming its picture child "Face"; renaming it there requires the same
    // change here.
    row.face = name.button->transform()->Find("Face")->gameObject()->GetComponent<engine::Image>();
    // The number is fixed to the row's position, so it stays put when entries move between rows.
    row.number = ShellArt::Label("Number", name.button->transform(), std::to_string(i + 1), 24, kSoft, {0, 0.5f},
                                 {30, 0}, {50, kRowH});
    // The three tools are anchored to the row's right edge at steps of 90; being 80 wide, they
    // keep 10 units between them.
    row.up = PartyWidgets::TextButton("EntryUp" + std::to_string(i + 1), root, "\u25B2", kTool, {1, 0.5f}, {-210, 0},
                                      {80, kRowH}, 26)
                 .button;
    row.down = PartyWidgets::TextButton("EntryDown" + std::to_string(i + 1), root, "\u25BC", kTool, {1, 0.5f},
                                        {-120, 0}, {80, kRowH}, 26)
                   .button;
    row.remove = PartyWidgets::TextButton("EntryDelete" + std::to_string(i + 1), root, "\u2715", kDanger, {1, 0.5f},
                                          {-30, 0}, {80, kRowH}, 26)
                     .button;
    return row;
}
}  // namespace

// Call once per screen, with the canvas that should carry the editor. `defaults` is set before
// Bind, as are the controls.
Whirlo::WheelEditor* PlaceWheelEditor(engine::Transform* canvas, const std::vector<std::string>& defaults) {
    engine::Image* veil = PartyWidgets::Veil("WheelEditor", canvas, 0.7f);
    engine::Transform* card = ShellArt::Picture("EditorCard", veil->transform(), ShellArt::Rounded(), Color::white(),
                                                {0.5f, 0.5f}, {0, 0}, {kCardW, kCardH})
                                  ->transform();
    // The component sits on the veil, which is also its `panel`: hiding the panel deactivates the
    // component's own object and everything on the card.
    auto* editor = veil->gameObject()->AddComponent<Whirlo::WheelEditor>();
    editor->defaults = defaults;
    editor->panel = veil->gameObject();

    ShellArt::Label("EditorHeading", card, "Edit the wheel", 56, ShellArt::kInk, {0.5f, 1}, {0, -62}, {900, 80});
    editor->wheelTitle = ShellArt::Label("WheelName", card, "", 40, ShellArt::kSpinner, {0, 1}, {250, -140}, {440, 60});
    editor->wheelTitle->alignment = engine::TextAnchor::MiddleLeft;
    editor->countText = ShellArt::Label("EntryCount", card, "", 30, kSoft, {0.5f, 1}, {120, -140}, {300, 50}, false);
    editor->wheelsBtn =
        PartyWidgets::TextButton("WheelsButton", card, "WHEELS", kTool, {1, 1}, {-140, -140}, {220, 76}, 34).button;
    for (int i = 0; i < Whirlo::WheelEntries::kMax; ++i) editor->rows.push_back(PlaceRow(card, i));

    // The typing line, its buttons and the message under it.
    auto* fieldBox = ShellArt::Picture("EntryField", card, ShellArt::Rounded(), Color(0.93f, 0.92f, 0.97f, 1),
                                       {0.5f, 0}, {-190, 352}, {600, 88});
    // A plain label, not an input control: it shows only what is written to it through `field`.
    editor->field = ShellArt::Label("FieldText", fieldBox->transform(), "|", 38, ShellArt::kInk, {0.5f, 0.5f}, {0, 0},
                                    {560, 80}, false);
    editor->field->alignment = engine::TextAnchor::MiddleLeft;
    editor->addBtn =
        PartyWidgets::TextButton("AddEntryButton", card, "ADD", kGood, {0.5f, 0}, {225, 352}, {190, 88}, 38).button;
    editor->renameBtn = PartyWidgets::TextButton("RenameEntryButton", card, "RENAME", ShellArt::kCoin, {0.5f, 0},
                                                 {420, 352}, {190, 88}, 32)
                            .button;
    editor->message = ShellArt::Label("EditorMessage", card, "", 32, kSoft, {0.5f, 0}, {0, 262}, {960, 56}, false);

    // Both parts of the toggle are kept: the button for the tap and the label because its caption
    // carries the state. "OFF" here is just the starting text, not read from a setting.
    auto removeWinner = PartyWidgets::TextButton("RemoveWinnerToggle", card, "Remove winner: OFF", kTool, {0.5f, 0},
                                                 {-245, 170}, {470, 80}, 32);
    editor->removeWinnerBtn = removeWinner.button;
    editor->removeWinnerText = removeWinner.label;
    auto showSeed =
        PartyWidgets::TextButton("ShowSeedToggle", card, "Show seed: OFF", kTool, {0.5f, 0}, {245, 170}, {470, 80}, 32);
    editor->showSeedBtn = showSeed.button;
    editor->showSeedText = showSeed.label;
    editor->doneBtn = PartyWidgets::TextButton("EditorDoneButton", card, "DONE", ShellArt::kSpinner, {0.5f, 0}, {0, 66},
                                               {600, 92}, 44)
                          .button;

    // The wheel list over the editor.
    engine::Image* listVeil = PartyWidgets::Veil("WheelList", card, 0.5f);
    // The list hangs under the editor's card and is created last, so it covers the editor and
    // disappears along with it.
    engine::Transform* list = ShellArt::Picture("WheelListCard", listVeil->transform(), ShellArt::Rounded(),
                                                Color(0.97f, 0.96f, 1.0f, 1), {0.5f, 0.5f}, {0, 0}, {940, 1500})
                                  ->transform();
    ShellArt::Label("WheelListHeading", list, "Your wheels", 52, ShellArt::kInk, {0.5f, 1}, {0, -70}, {800, 80});
    // Nine choices at steps of 96 run from -170 to -938. "New wheel", 400 above the bottom of the
    // 1500-high card, is at -1100, so a tenth choice at -1034 would crowd it.
    for (int i = 0; i < 9; ++i) {
        auto row = PartyWidgets::TextButton("WheelChoice" + std::to_string(i + 1), list, "", Color::white(), {0.5f, 1},
                                            {0, -170 - 96.0f * static_cast<float>(i)}, {820, 82}, 36, ShellArt::kInk);
        // The two lists run in parallel: listTexts[i] is the caption of listRows[i], so they must
        // grow together.
        editor->listRows.push_back(row.button);
        editor->listTexts.push_back(row.label);
    }
    editor->newBtn =
        PartyWidgets::TextButton("NewWheelButton", list, "New wheel", kGood, {0.5f, 0}, {0, 400}, {600, 84}, 38).button;
    editor->deleteBtn = PartyWidgets::TextButton("DeleteWheelButton", list, "Delete this wheel", kDanger, {0.5f, 0},
                                                 {0, 300}, {600, 84}, 38)
                            .button;
    editor->resetBtn = PartyWidgets::TextButton("ResetWheelButton", list, "Reset to default", kTool, {0.5f, 0},
                                                {0, 200}, {600, 84}, 38)
                           .button;
    editor->listCloseBtn =
        PartyWidgets::TextButton("WheelListClose", list, "Close", ShellArt::kSpinner, {0.5f, 0}, {0, 90}, {600, 84}, 38)
            .button;
    // The veil is stored, not the card on it, so that closing the list removes the dimming too.
    editor->listPanel = listVeil->gameObject();

    // Runs after every field above is filled; a new control must be stored before this line for
    // Bind to find it.
    editor->Bind();
    // The list is switched off separately from the veil, so showing the veil later brings up the
    // editor without the list.
    listVeil->gameObject()->SetActive(false);
    veil->gameObject()->SetActive(false);
    return editor;
}

}  // namespace content
