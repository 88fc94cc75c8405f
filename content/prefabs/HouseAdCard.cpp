/*
 * Builds a full-screen promotion for one of four modes, chosen by a running counter. The counter
 * becomes a mode, the mode is looked up as a record of texts and colours, and that record drives
 * the backdrop, the hero picture, the labels and the pill. Elements are added from back to front
 * under the card, so the order of the calls is the intended stacking order. Nothing is cleared
 * first, so the painter expects a card that has not been painted yet.
 */
#include "content/prefabs/HouseAdCard.h"

#include <memory>
#include <vector>

#include "content/prefabs/PartyArt.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/App/ShellArt.h"

namespace content {

namespace {
using engine::Color;
using engine::Vector2;

// The order is the order of rotation. PaintHouseAdCard casts a number from 0 to 3 straight to this
// type, so a new mode also needs its modulus raised.
enum class Promoted { Arena, Spinner, Chooser, Coin };

// Filled by position in About, so the field order matters: swapping the two backdrop colours would
// turn the gradient upside down. The strings point at literals and need no owner.
struct Promotion {
    const char* title;
    const char* tagline;
    Color color;
    Color backdropBottom, backdropTop;
    const char* backdropName;
};

// The backdrop name is more than a label: PartyArt::Backdrop caches by name alone. Two modes
// sharing a name would both show the colours of whichever was drawn first.
Promotion About(Promoted mode) {
    switch (mode) {
        case Promoted::Arena:
            return {"RAGDOLL ARENA",
                    "Knock everyone off the island and take the crown",
                    ShellArt::kArena,
                    Color(0.42f, 0.12f, 0.20f),
                    Color(1.00f, 0.55f, 0.32f),
                    "AdArenaBackdrop"};
        case Promoted::Spinner:
            return {"SPIN THE WHEEL",           "Truth, dare or a song: let the wheel decide",
                    ShellArt::kSpinner,         Color(0.52f, 0.26f, 0.86f),
                    Color(1.00f, 0.46f, 0.70f), "AdSpinnerBackdrop"};
        case Promoted::Chooser:
            return {"FINGER CHOOSER",           "Everyone puts a finger down. One is picked",
                    ShellArt::kFingers,         Color(0.06f, 0.06f, 0.17f),
                    Color(0.20f, 0.13f, 0.42f), "AdChooserBackdrop"};
        case Promoted::Coin:
            return {"COIN FLIP",
                    "Sun or moon? Settle it with one flip",
                    ShellArt::kCoin,
                    Color(0.96f, 0.42f, 0.30f),
                    Color(1.00f, 0.78f, 0.30f),
                    "AdCoinBackdrop"};
    }
    // Reached for a value outside the four cases. Arena is handled by the switch, so this call
    // goes one level deep and returns.
    return About(Promoted::Arena);
}

// Labels and colours pair up by index, twelve of each. The static keeps the sprite, so later cards
// skip building the wheel's long cache key as well as the drawing.
std::shared_ptr<engine::Sprite> SmallWheel() {
    static const auto wheel = PartyArt::Wheel(
        {"Truth", "Dare", "Sing", "Dance", "Joke", "Pass", "Hug", "Mime", "Story", "Wink", "Cheer", "Bonus"},
        {{0.98f, 0.33f, 0.36f, 1},
         {1.00f, 0.58f, 0.20f, 1},
         {0.99f, 0.80f, 0.19f, 1},
         {0.56f, 0.82f, 0.25f, 1},
         {0.16f, 0.75f, 0.52f, 1},
         {0.13f, 0.72f, 0.80f, 1},
         {0.24f, 0.55f, 0.96f, 1},
         {0.42f, 0.40f, 0.93f, 1},
         {0.63f, 0.36f, 0.90f, 1},
         {0.85f, 0.34f, 0.80f, 1},
         {0.97f, 0.38f, 0.62f, 1},
         {0.55f, 0.45f, 0.38f, 1}},
        512);
    return wheel;
}

// Decoration must not catch taps, because the whole advert is the tap target. The same pointer
// comes back so that a call can wrap the creation of a picture; it must not be null.
engine::Image* Plain(engine::Image* image) {
    image->raycastTarget = false;
    return image;
}

/// The mode's hero picture, centred at `at` (canvas units from the card's centre).
void Hero(engine::Transform* card, Promoted mode, Color color) {
    const Vector2 centre{0.5f, 0.5f}, at{0, 260};
    const Color glow(1, 1, 1, 0.22f);
    Plain(ShellArt::Picture("AdHeroGlow", card, PartyArt::Glow(), glow, centre, at, {900, 900}));
    switch (mode) {
        case Promoted::Spinner:
            Plain(ShellArt::Picture("AdHero", card, SmallWheel(), Color::white(), centre, at, {640, 640}));
            // The wheel's top edge is at 260 + 320 = 580 and the marker is centred at 590 with a
            // height of 120. It therefore reaches down to 530, which lays its tip over the rim.
            Plain(ShellArt::Picture("AdHeroMarker", card, PartyArt::Marker(), Color::white(), centre, {0, 260 + 330},
                                    {96, 120}));
            return;
        case Promoted::Coin:
            // The coin's own outline tinted black serves as its shadow, 40 units right and 35
            // down. It is added before the coin so that it lies beneath.
            Plain(ShellArt::Picture("AdHeroShadow", card, PartyArt::CoinFace(0), Color(0, 0, 0, 0.18f), centre,
                                    {40, 225}, {560, 560}));
            Plain(ShellArt::Picture("AdHero", card, PartyArt::CoinFace(1), Color::white(), centre, at, {560, 560}));
            return;
        case Promoted::Arena:
        case Promoted::Chooser: {
            // These two modes have no picture of their own: a white icon on a disc in the mode's
            // colour stands in, and this is where `color` is used.
            Plain(ShellArt::Picture("AdHeroDisc", card, ShellArt::Disc(), color, centre, at, {600, 600}));
            const ShellIcon icon = mode == Promoted::Arena ? ShellIcon::Fighter : ShellIcon::Fingers;
            Plain(ShellArt::Picture("AdHero", card, ShellArt::Icon(icon), Color::white(), centre, at, {420, 420}));
            return;
        }
    }
}

}  // namespace

void PaintHouseAdCard(engine::GameObject* card, const std::string& /*network*/, const std::string& /*placement*/,
                      int shown) {
    // The count starts at one: 1 gives Arena, 2 Spinner, 3 Chooser, 4 Coin and 5 Arena again. Zero
    // and negative counts also give Arena, which keeps the remainder from going negative.
    const Promoted mode = static_cast<Promoted>((shown > 0 ? shown - 1 : 0) % 4);
    const Promotion p = About(mode);
    engine::Transform* t = card->transform();
    const Color white = Color::white(), ink = ShellArt::kInk;

    // The mode's own backdrop over the whole screen.
    auto* bg = card->AddComponent<engine::Image>();
    bg->sprite = PartyArt::Backdrop(p.backdropBottom, p.backdropTop, p.backdropName);
    bg->raycastTarget = false;

    // The badge every advert carries.
    Plain(ShellArt::Picture("AdBadge", t, ShellArt::Rounded(), Color(1, 1, 1, 0.9f), {0, 1}, {110, -90}, {150, 76}));
    ShellArt::Label("AdBadgeLabel", t, "AD", 44, ink, {0, 1}, {110, -90}, {150, 76});

    Hero(t, mode, p.color);

    ShellArt::Label("AdPromoTitle", t, p.title, 112, white, {0.5f, 0.5f}, {0, -200}, {1000, 150});
    ShellArt::Label("AdPromoTagline", t, p.tagline, 52, Color(1, 1, 1, 0.88f), {0.5f, 0.5f}, {0, -320}, {900, 150},
                    false);

    // The call to action: a pill in the mode's colour (the whole advert is the tap target).
    Plain(ShellArt::Picture("AdCallShadow", t, ShellArt::Rounded(), Color(0, 0, 0, 0.22f), {0.5f, 0.5f}, {0, -512},
                            {640, 180}));
    // Sits 12 units above its shadow at the same size, so a thin dark strip shows along the lower
    // edge.
    Plain(ShellArt::Picture("AdCall", t, ShellArt::Rounded(), p.color, {0.5f, 0.5f}, {0, -500}, {640, 180}));
    ShellArt::Label("AdCallLabel", t, "PLAY NOW", 76, white, {0.5f, 0.5f}, {0, -500}, {640, 180});

    ShellArt::Label("AdFooter", t, "Free in Wobbet: the arena and three party tools", 38, Color(1, 1, 1, 0.7f),
                    {0.5f, 0}, {0, 120}, {1000, 80}, false);
}

}  // namespace content
