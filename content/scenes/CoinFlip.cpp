// The coin flip: a coin in the world, a tap anywhere but on a button flips it, two tallies.
#include "content/scenes/AspectFit.h"
#include "content/scenes/Scenes.h"

#if HAVE_WOBBET_PARTYTOOLS
#include "content/prefabs/PartyArt.h"
#include "content/prefabs/PartyCoin.h"
#include "content/prefabs/PartyScreen.h"
#include "content/prefabs/PartyWidgets.h"
#include "content/prefabs/Services.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/App/ShellArt.h"
#include "game/PartyTools/Whirlo/CoinBoard.h"
#include "game/PartyTools/Whirlo/CoinHistory.h"
#include "game/PartyTools/Whirlo/UICoin.h"

namespace content {

namespace {
using engine::Color;

/// One tally card: the face, its name and the count (the count's text is returned).
engine::Text* PlaceTally(engine::Transform* canvas, int face, const char* name, float x) {
    // The cards are 430 wide and centred at -235 and 235, which leaves 40 between them. They cover
    // 150 to 450 above the bottom edge.
    engine::Image* card = ShellArt::Picture(std::string("Tally") + std::to_string(face), canvas, ShellArt::Rounded(),
                                            Color(1, 1, 1, 0.94f), {0.5f, 0}, {x, 300}, {430, 300});
    // Touches pass through the card, so a tap on a tally still counts as a tap to flip.
    card->raycastTarget = false;
    ShellArt::Picture("Face", card->transform(), PartyArt::CoinFace(face), Color::white(), {0, 0.5f}, {105, 20},
                      {150, 150})
        ->raycastTarget = false;
    ShellArt::Label("Name", card->transform(), name, 40, Color(0.16f, 0.13f, 0.35f, 0.65f), {0, 0.5f}, {105, -92},
                    {190, 56});
    // Anchored to the right edge, the count takes the space from 230 to 10 before it, clear of the
    // face and name on the left.
    return ShellArt::Label("SpinResult" + std::to_string(face), card->transform(), "0", 120, ShellArt::kInk, {1, 0.5f},
                           {-120, 0}, {220, 160});
}
/// The strip of the last flips: small faces, oldest at the left, empty slots faint.
void PlaceStrip(engine::Transform* canvas, Whirlo::CoinBoard* board) {
    auto* strip = ShellArt::Picture("FlipStrip", canvas, ShellArt::Rounded(), Color(1, 1, 1, 0.30f), {0.5f, 0},
                                    {0, 560}, {1000, 84});
    strip->raycastTarget = false;
    constexpr float kSlot = 46, kStep = 48;
    // Slots are added from left to right, so index 0 in the board's strip is the leftmost one.
    for (int i = 0; i < Whirlo::CoinHistory::kStrip; ++i) {
        // The 9.5 centres a row of 20: the slots run from -456 to 456, and with their radius of 23
        // they stay inside the 1000 wide strip. Another slot count needs another offset, half of
        // the count less one.
        auto* slot =
            ShellArt::Picture("Flip" + std::to_string(i + 1), strip->transform(), ShellArt::Disc(), Color::white(),
                              {0.5f, 0.5f}, {(static_cast<float>(i) - 9.5f) * kStep, 0}, {kSlot, kSlot});
        slot->raycastTarget = false;
        board->strip.push_back(slot);
    }
    // The board gets the ring for empty slots and both faces, so it can change a slot's picture
    // without building new objects.
    board->emptySlot = PartyArt::Ring();
    board->face0 = PartyArt::CoinFace(0);
    board->face1 = PartyArt::CoinFace(1);
}

/// "Reset all tallies?" with YES and NO (hidden until asked).
void PlaceConfirm(engine::Transform* canvas, Whirlo::CoinBoard* board) {
    // The veil is the parent of the whole question, so switching this one object on or off takes
    // the card and both buttons with it.
    engine::Image* veil = PartyWidgets::Veil("ResetConfirm", canvas, 0.6f);
    auto* card = ShellArt::Picture("ConfirmCard", veil->transform(), ShellArt::Rounded(), Color::white(), {0.5f, 0.5f},
                                   {0, 0}, {900, 520});
    ShellArt::Label("ConfirmText", card->transform(), "Reset both tallies, the strip and the streaks?", 48,
                    ShellArt::kInk, {0.5f, 1}, {0, -150}, {800, 200});
    // The two buttons are 340 wide at -200 and 200, leaving 60 between them to make a wrong press
    // less likely.
    board->confirmYes = PartyWidgets::TextButton("ConfirmResetButton", card->transform(), "RESET", ShellArt::kArena,
                                                 {0.5f, 0}, {-200, 110}, {340, 130}, 50)
                            .button;
    board->confirmNo = PartyWidgets::TextButton("CancelResetButton", card->transform(), "KEEP", ShellArt::kFingers,
                                                {0.5f, 0}, {200, 110}, {340, 130}, 50)
                           .button;
    board->confirmPanel = veil->gameObject();
}
}  // namespace

// Builds the world first (camera, services, backdrop, coin), then the canvas. The board and the
// UICoin are joined at the end, when the widgets and coin parts they point to exist.
void BuildCoinFlip() {
    // 100 pixels a unit on the reference screen: the coin is 420 pixels across.
    FitOrthographic(PartyScreen::Camera(Color(0.98f, 0.60f, 0.25f), 9.6f));
    PlaceServices();

    // The backdrop lives in the world behind the coin (the canvas above it has none).
    auto* backdrop = engine::GameObject::Create("Backdrop");
    // Further from the camera than the coin at z 0, and the sorting order of -10 also draws it
    // behind.
    backdrop->transform()->SetPosition({0, 0, 30});
    backdrop->transform()->SetLocalScale({4.6f, 4.6f, 1});
    auto* bg = backdrop->AddComponent<engine::SpriteRenderer>();
    bg->sprite = PartyArt::Backdrop(Color(0.96f, 0.42f, 0.30f), Color(1.00f, 0.78f, 0.30f), "CoinBackdrop");
    bg->sortingOrder = -10;
    // Has to come after the scale is set, because CoverView takes 4.6 as the smallest scale it
    // will use.
    CoverView(backdrop);

    // At 100 pixels a unit, -0.4 puts the coin 40 below the middle, which leaves more room above
    // it for the result word.
    CoinRig coin = PlaceCoin({0, -0.4f, 0});

    engine::Transform* canvas = PartyScreen::Canvas("Canvas", nullptr);
    PartyScreen::Title(canvas, "Coin Flip", "Tap anywhere to flip");
    engine::Text* tally0 = PlaceTally(canvas, 0, "MOON", -235);
    engine::Text* tally1 = PlaceTally(canvas, 1, "SUN", 235);

    // The landed face in big letters, over the coin; the pick's seed under it when shown.
    auto* board = canvas->gameObject()->AddComponent<Whirlo::CoinBoard>();
    // Starts empty, as do the seed, streak and match lines, so nothing shows before there is a
    // result to write.
    board->resultWord =
        ShellArt::Label("CoinWord", canvas, "", 170, Color::white(), {0.5f, 0.5f}, {0, 500}, {1000, 220});
    auto* outline = board->resultWord->gameObject()->AddComponent<engine::Outline>();
    outline->effectColor = Color(0.45f, 0.18f, 0.05f, 0.8f);
    outline->effectDistance = {5, -5};
    board->seedText =
        ShellArt::Label("CoinSeed", canvas, "", 30, Color(1, 1, 1, 0.8f), {0.5f, 0.5f}, {0, 380}, {600, 44}, false);
    board->streakText = ShellArt::Label("CoinStreak", canvas, "", 38, Color::white(), {0.5f, 0}, {0, 640}, {1000, 60});
    board->matchText = ShellArt::Label("CoinMatch", canvas, "", 44, Color::white(), {0.5f, 0}, {0, 710}, {1000, 70});
    PlaceStrip(canvas, board);
    auto mode = PartyWidgets::TextButton("BestOfButton", canvas, "Best of: off", Color(1, 1, 1, 0.92f), {0, 0},
                                         {240, 90}, {400, 100}, 38, ShellArt::kInk);
    // Both parts of this button are kept because its label names the current mode; the reset
    // button's word is fixed, so only the button is stored.
    board->modeBtn = mode.button;
    board->modeText = mode.label;
    board->resetBtn = PartyWidgets::TextButton("ResetTalliesButton", canvas, "Reset", Color(1, 1, 1, 0.92f), {1, 0},
                                               {-190, 90}, {300, 100}, 38, ShellArt::kInk)
                          .button;
    PartyScreen::Back(canvas);
    // Placed after the other widgets so that the veil lies over them, the back button included.
    PlaceConfirm(canvas, board);

    auto* ui = engine::GameObject::Create("UICoin")->AddComponent<Whirlo::UICoin>();
    // Holds the result back for the length of the flip, so the count does not give the face away
    // while the coin is still in the air.
    ui->delayResultShow = kCoinFlipSeconds;
    // The order matters: spinResult0 belongs to face 0, the MOON card, and spinResult1 to face 1,
    // the SUN card.
    ui->spinResult0 = tally0;
    ui->spinResult1 = tally1;
    ui->coinAnimator = coin.animator;
    ui->impactEffect = coin.impact;
    ui->sparkEffect = coin.sparks;
    board->coin = ui;
    // Called last, once the board has its buttons, texts, strip and coin.
    board->Bind();
}

}  // namespace content
#endif
