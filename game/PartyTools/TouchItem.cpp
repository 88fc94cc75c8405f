/*
 * Switches and tints the parts of one finger's circle. SetColor puts a circle into its waiting
 * look, SetTrigger swaps the trigger for the border once a game runs, and ShowResult or Select
 * ends it as loser or winner. Parts may be missing, so each reference is tested before use.
 */
#include "game/PartyTools/TouchItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
void Show(engine::Image* image, bool on) {
    if (image) image->gameObject()->SetActive(on);
}
}  // namespace

void TouchItem::SetColor(engine::Color color) {
    if (trigger) {
        // The trigger image itself is found among its object's own images, so colouring "the
        // active images below it" includes it.
        for (engine::Image* image : trigger->gameObject()->GetComponentsInChildren<engine::Image>())
            image->color = color;
        trigger->color = color;
    }
    if (border) border->color = color;
    if (result) result->color = color;
    if (circle) circle->color = color;
    if (highlight) highlight->SetActive(false);
    Show(temporary, false);
    Show(result, false);
    SetTrigger(true);
}

void TouchItem::SetTrigger(bool enable) {
    Show(trigger, enable);
    // Reads the trigger's real state instead of `enable`, so a circle without a trigger keeps its
    // border on.
    Show(border, !(trigger && trigger->gameObject()->activeSelf()));
}

void TouchItem::ShowResult() {
    Show(result, true);
}

void TouchItem::Highlight(bool enable) {
    Show(temporary, enable);
}

void TouchItem::Select() {
    Show(result, false);
    Show(trigger, false);
    Show(border, false);
    if (highlight) highlight->SetActive(true);
}

void TouchItem::NameAfter(int fingerId) {
    const std::string suffix = " " + std::to_string(fingerId);
    gameObject()->name = "TouchItem" + suffix;
    if (temporary) temporary->gameObject()->name = "Temporary" + suffix;
    if (highlight) highlight->name = "Highlight" + suffix;
}

void TouchItem::Recolor(engine::Color color) {
    // Passing true reaches inactive images too, which matters because the trigger is already
    // hidden when the chooser colours its teams.
    if (trigger)
        for (engine::Image* image : trigger->gameObject()->GetComponentsInChildren<engine::Image>(true))
            image->color = color;
    if (border) border->color = color;
    if (result) result->color = color;
    if (circle) circle->color = color;
}

void TouchItem::SetMark(const std::string& text) {
    if (mark) mark->text = text;
}
