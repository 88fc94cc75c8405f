/*
 * Static helpers that assemble the common parts of a party-tool screen from engine objects and the
 * shell's own pieces. Canvas comes before Title and Back, which place their elements under the
 * transform it returns. Back also shows how the shortcut helpers combine: Keys attaches a
 * KeyShortcut to the button and Pads then extends that same component.
 */
#include "content/prefabs/PartyScreen.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/App/BackButton.h"
#include "game/App/ShellArt.h"
#include "game/PartyTools/KeyShortcut.h"

namespace content {

// From z = -10 the clip planes cover world z from -9.9 to 90, so sprites must lie in that range to
// be drawn.
engine::Camera* PartyScreen::Camera(engine::Color background, float halfHeight) {
    auto* go = engine::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = halfHeight;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 100.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    return cam;
}

// A null `backdrop` is allowed and creates no "Background" object. The background is the canvas's
// first child, so that what is added later lies over it.
engine::Transform* PartyScreen::Canvas(const std::string& name, std::shared_ptr<engine::Sprite> backdrop, int sortingOrder) {
    engine::Transform* canvas = ShellArt::Canvas(name, sortingOrder, false)->transform();
    if (backdrop) {
        auto* bg = engine::GameObject::Create<engine::RectTransform>("Background", canvas);
        static_cast<engine::RectTransform*>(bg->transform())->Stretch();
        auto* image = bg->AddComponent<engine::Image>();
        image->sprite = std::move(backdrop);
        image->raycastTarget = false;
    }
    return canvas;
}

// Returns the front text only. The shadow is a separate label with its own copy of the words, so
// changing the title later means changing "TitleShadow" as well. The 50-unit shift right makes the
// 820-wide box span 180 to 1000 of the 1080 reference, which keeps the top left corner free for
// the back button.
engine::Text* PartyScreen::Title(engine::Transform* canvas, const std::string& title, const std::string& subtitle) {
    using engine::Color;
    ShellArt::Label("TitleShadow", canvas, title, 92, Color(0.10f, 0.06f, 0.25f, 0.35f), {0.5f, 1}, {50, -128},
                    {820, 130});
    engine::Text* text = ShellArt::Label("Title", canvas, title, 92, Color::white(), {0.5f, 1}, {50, -120}, {820, 130});
    auto* outline = text->gameObject()->AddComponent<engine::Outline>();
    outline->effectColor = ShellArt::kInk;
    outline->effectDistance = {4, -4};
    if (!subtitle.empty())
        ShellArt::Label("Subtitle", canvas, subtitle, 48, Color(1, 1, 1, 0.9f), {0.5f, 1}, {0, -232}, {1000, 70}, false);
    return text;
}

engine::Button* PartyScreen::Back(engine::Transform* canvas) {
    engine::Button* back = BackButton::Create(canvas);
    Keys(back, {engine::KeyCode::Escape});
    Pads(back, {engine::PadButton::B});
    return back;
}

// Appends to the button's existing shortcut if it has one, so repeated calls add up.
void PartyScreen::Pads(engine::Button* button, std::initializer_list<engine::PadButton> pads) {
    auto* shortcut = button->gameObject()->GetComponent<KeyShortcut>();
    if (!shortcut) shortcut = button->gameObject()->AddComponent<KeyShortcut>();
    shortcut->pads.insert(shortcut->pads.end(), pads.begin(), pads.end());
}

// Adds a new KeyShortcut on each call, so call it before Pads when both should share one
// component.
void PartyScreen::Keys(engine::Button* button, std::initializer_list<engine::KeyCode> keys) {
    auto* shortcut = button->gameObject()->AddComponent<KeyShortcut>();
    shortcut->keys.assign(keys.begin(), keys.end());
}

}  // namespace content
