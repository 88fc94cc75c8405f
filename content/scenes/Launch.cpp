// The launch screen: a splash with the title and the consent popup of the first launch. The
// Loader moves on to Home once the privacy policy is accepted.
#include <string>

#include "content/prefabs/Services.h"
#include "content/scenes/AspectFit.h"
#include "content/scenes/Scenes.h"
#include "engine/core/ContentFolder.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/OpenUrl.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/App/Loader.h"
#include "game/App/ShellArt.h"

namespace content {

namespace {
/// The policy page the popup's button opens: the privacy page shipped with the app, by its
/// file:// address (the one local page the browser may be given).
std::string PolicyUrl() {
    // The path is kept in a variable because the warning below names it when no address comes
    // back.
    const auto page = engine::ContentFolder::PrivacyPage();
    std::string url = engine::AllowLocalPage(page);
    // A missing page is only logged. The empty string is still returned, so the splash and the
    // popup are built all the same and the Loader gets an empty policyUrl.
    if (url.empty()) engine::Debug::LogWarning("Launch: the privacy page is missing: " + page.string());
    return url;
}

// Makes the main camera but leaves its view size alone; the caller passes the result to
// FitOrthographic for that. The clear colour is the sky blue behind the splash, which has no
// backdrop picture of its own.
engine::Camera* PlaceShellCamera() {
    auto* go = engine::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color(0.47f, 0.60f, 1.0f);
    return cam;
}

// Draws the title and the badge. Later elements lie over earlier ones, so each shadow is created
// before the thing that casts it.
void PlaceSplash() {
    using engine::Color;
    auto* canvas = ShellArt::Canvas("Canvas", 0, true)->transform();
    // The shadow is the same text 12 units lower, at 628 against 640.
    ShellArt::Label("TitleShadow", canvas, "Wobbet", 230, Color(0.16f, 0.13f, 0.35f, 0.35f), {0.5f, 0.5f}, {0, 628},
                    {1000, 280});
    auto* title = ShellArt::Label("Title", canvas, "Wobbet", 230, Color::white(), {0.5f, 0.5f}, {0, 640}, {1000, 280});
    auto* outline = title->gameObject()->AddComponent<engine::Outline>();
    outline->effectColor = ShellArt::kInk;
    outline->effectDistance = {7, -7};
    // The two escaped bytes are the UTF-8 form of a middle dot. The space after each escape also
    // ends it; a letter from a to f or a digit there would be read as part of the hex number.
    ShellArt::Label("Tagline", canvas, "brawl \xC2\xB7 spin \xC2\xB7 flip \xC2\xB7 choose", 58, Color(1, 1, 1, 0.92f),
                    {0.5f, 0.5f}, {0, 470}, {1000, 80}, false);

    // The shadow is 10 units wider than the badge and 20 lower, so it shows at the bottom and not
    // at the top: its lower edge is at -60 - 280 = -340 against -40 - 275 = -315, its upper edge
    // at 220 against 235.
    ShellArt::Picture("BadgeShadow", canvas, ShellArt::Disc(), Color(0.16f, 0.13f, 0.35f, 0.22f), {0.5f, 0.5f},
                      {0, -60}, {560, 560})
        ->raycastTarget = false;
    auto* badge =
        ShellArt::Picture("Badge", canvas, ShellArt::Disc(), Color::white(), {0.5f, 0.5f}, {0, -40}, {550, 550});
    badge->raycastTarget = false;
    // A child of the badge, so the zero offset centres it there and it follows when the badge
    // moves.
    ShellArt::Picture("Mascot", badge->transform(), ShellArt::Icon(ShellIcon::Fighter), ShellArt::kArena, {0.5f, 0.5f},
                      {0, 0}, {400, 400})
        ->raycastTarget = false;
}

/// The consent popup: a dimmed screen that takes every touch, and a card with the two buttons.
engine::GameObject* PlacePolicyPopup(engine::Button*& policyBtn, engine::Button*& acceptBtn) {
    using engine::Color;
    // The popup has a canvas of its own, apart from the splash. Everything visible hangs under the
    // one PolicyPopup object, so switching that object on or off shows or hides it all.
    auto* canvas = ShellArt::Canvas("PopupCanvas", 10, false)->transform();
    auto* popup = engine::GameObject::Create<engine::RectTransform>("PolicyPopup", canvas);
    static_cast<engine::RectTransform*>(popup->transform())->Stretch();
    // Unlike the decorative pictures, this full-screen image keeps its raycast target, which is
    // how it stops touches from reaching what lies behind.
    popup->AddComponent<engine::Image>()->color = Color(0.10f, 0.06f, 0.25f, 0.45f);

    auto* card = ShellArt::Picture("Card", popup->transform(), ShellArt::Rounded(), Color::white(), {0.5f, 0.5f},
                                   {0, -250}, {920, 1120});
    auto* cardT = card->transform();
    // Anchored to the middle of the card's top edge with no offset, so half of the disc, 115
    // units, stands out above the card.
    ShellArt::Picture("ShieldDisc", cardT, ShellArt::Disc(), Color(0.36f, 0.62f, 1.0f), {0.5f, 1}, {0, 0}, {230, 230})
        ->raycastTarget = false;
    ShellArt::Picture("Shield", cardT, ShellArt::Icon(ShellIcon::Shield), Color::white(), {0.5f, 1}, {0, 0}, {150, 150})
        ->raycastTarget = false;
    ShellArt::Label("Heading", cardT, "Before we play", 76, ShellArt::kInk, {0.5f, 1}, {0, -200}, {840, 100});
    auto* body = ShellArt::Label("Body", cardT,
                                 "Wobbet keeps a few small things on this device, like your sound settings and coin "
                                 "flips, and shows adverts that keep it free.\n\nPlease read our privacy policy and "
                                 "accept it to start playing.",
                                 44, Color(0.16f, 0.13f, 0.35f, 0.82f), {0.5f, 1}, {0, -430}, {800, 360}, false);
    body->lineSpacing = 1.15f;
    // The two buttons go back through the reference parameters, because the return value is the
    // popup itself. They are placed from the card's bottom edge: centres at 330 and 130 with a
    // height of 170 leave a gap of 30.
    policyBtn = ShellArt::BigButton("PolicyButton", cardT, "Privacy Policy", ShellIcon::Shield,
                                    Color(0.36f, 0.62f, 1.0f), {0.5f, 0}, {0, 330}, {760, 170});
    acceptBtn = ShellArt::BigButton("AcceptPolicyButton", cardT, "Accept & Play", ShellIcon::Play, ShellArt::kAccept,
                                    {0.5f, 0}, {0, 130}, {760, 170});
    return popup;
}
}  // namespace

// Builds the splash and the popup first and the Loader last, because the Loader is given pointers
// to the popup and its buttons. From then on the Loader decides what happens; no click listener is
// attached here.
void BuildLaunch() {
    FitOrthographic(PlaceShellCamera());
    PlaceServices({.social = true});
    PlaceSplash();
    engine::Button *policyBtn = nullptr, *acceptBtn = nullptr;
    engine::GameObject* popup = PlacePolicyPopup(policyBtn, acceptBtn);
    // The popup starts hidden, so the splash is seen alone until the Loader shows it.
    popup->SetActive(false);

    auto* loader = engine::GameObject::Create("Loader")->AddComponent<Loader>();
    loader->policyPopup = popup;
    loader->policyBtn = policyBtn;
    loader->acceptPolicyBtn = acceptBtn;
    loader->policyUrl = PolicyUrl();
    // Set right after the Loader is created, together with the other fields, so they are in place
    // before it starts its work.
    loader->delay = 2;
    loader->sceneToLoad = "Home";
}

}  // namespace content
