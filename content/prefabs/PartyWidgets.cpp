/*
 * Builds the word buttons and the dimming veil used by the party tools' panels. Both are put
 * together from ShellArt pieces under the caller's parent, and the parts a caller may still wire
 * or restyle are handed back.
 */
#include "content/prefabs/PartyWidgets.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/App/ShellArt.h"

namespace content {

PartyWidgets::Labelled PartyWidgets::TextButton(const std::string& name, engine::Transform* parent,
                                                const std::string& label, engine::Color face, engine::Vector2 anchor,
                                                engine::Vector2 pos, engine::Vector2 size, float fontSize,
                                                engine::Color ink) {
    auto* root = ShellArt::Element(name, parent, anchor, pos, size);
    // The shadow is the face colour darkened to roughly 60 percent, and it is opaque even when the
    // face is partly transparent.
    const engine::Color shade(face.r * 0.62f, face.g * 0.58f, face.b * 0.66f, 1);
    ShellArt::Picture("Shadow", root, ShellArt::Rounded(), shade, {0.5f, 0.5f}, {0, -std::min(10.0f, size.y * 0.1f)},
                      size)
        ->raycastTarget = false;
    auto* plate = ShellArt::Picture("Face", root, ShellArt::Rounded(), face, {0.5f, 0.5f}, {0, 0}, size);
    // A font size of 0 or less is derived from the height: 100 units give 42, and heights above
    // about 152 stop at 64.
    engine::Text* text =
        ShellArt::Label("Label", plate->transform(), label, fontSize > 0 ? fontSize : std::min(size.y * 0.42f, 64.0f),
                        ink, {0.5f, 0.5f}, {0, 0}, {size.x - 24, size.y});
    auto* button = root->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = plate;
    return {button, text};
}

engine::Image* PartyWidgets::Veil(const std::string& name, engine::Transform* parent, float alpha) {
    // The 10 x 10 size is only a starting value; Stretch replaces it.
    auto* veil = ShellArt::Picture(name, parent, nullptr, engine::Color(0.05f, 0.03f, 0.12f, alpha), {0.5f, 0.5f},
                                   {0, 0}, {10, 10});
    static_cast<engine::RectTransform*>(veil->transform())->Stretch();
    return veil;
}

}  // namespace content
