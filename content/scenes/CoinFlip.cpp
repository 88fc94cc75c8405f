// The coin flip: a coin in the world, a tap anywhere but on a button flips it, two tallies.
#include "content/scenes/AspectFit.h"
#include "content/scenes/Scenes.h"

#if HAVE_WOBBET_PARTYTOOLS
#include "content/prefabs/PartyArt.h"
#include "content/prefabs/PartyCoin.h"
#include "content/prefabs/PartyScreen.h"
#include "content/prefabs/Services.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/App/ShellArt.h"
#include "game/PartyTools/Whirlo/UICoin.h"

namespace content {

namespace {
using engine::Color;

/// One tally card: the face, its name and the count (the count's text is returned).
engine::Text* PlaceTally(engine::Transform* canvas, int face, const char* name, float x) {
    engine::Image* card = ShellArt::Picture(std::string("Tally") + std::to_string(face), canvas, ShellArt::Rounded(),
                                            Color(1, 1, 1, 0.94f), {0.5f, 0}, {x, 300}, {430, 300});
    card->raycastTarget = false;
    ShellArt::Picture("Face", card->transform(), PartyArt::CoinFace(face), Color::white(), {0, 0.5f}, {105, 20},
                      {150, 150})
        ->raycastTarget = false;
    ShellArt::Label("Name", card->transform(), name, 40, Color(0.16f, 0.13f, 0.35f, 0.65f), {0, 0.5f}, {105, -92},
                    {190, 56});
    return ShellArt::Label("SpinResult" + std::to_string(face), card->transform(), "0", 120, ShellArt::kInk, {1, 0.5f},
                           {-120, 0}, {220, 160});
}
}  // namespace

void BuildCoinFlip() {
    // 100 pixels a unit on the reference screen: the coin is 420 pixels across.
    FitOrthographic(PartyScreen::Camera(Color(0.98f, 0.60f, 0.25f), 9.6f));
    PlaceServices();

    // The backdrop lives in the world behind the coin (the canvas above it has none).
    auto* backdrop = engine::GameObject::Create("Backdrop");
    backdrop->transform()->SetPosition({0, 0, 30});
    backdrop->transform()->SetLocalScale({4.6f, 4.6f, 1});
    auto* bg = backdrop->AddComponent<engine::SpriteRenderer>();
    bg->sprite = PartyArt::Backdrop(Color(0.96f, 0.42f, 0.30f), Color(1.00f, 0.78f, 0.30f), "CoinBackdrop");
    bg->sortingOrder = -10;
    CoverView(backdrop);

    CoinRig coin = PlaceCoin({0, -0.4f, 0});

    engine::Transform* canvas = PartyScreen::Canvas("Canvas", nullptr);
    PartyScreen::Title(canvas, "Coin Flip", "Tap anywhere to flip");
    engine::Text* tally0 = PlaceTally(canvas, 0, "MOON", -235);
    engine::Text* tally1 = PlaceTally(canvas, 1, "SUN", 235);
    PartyScreen::Back(canvas);

    auto* ui = engine::GameObject::Create("UICoin")->AddComponent<Whirlo::UICoin>();
    ui->delayResultShow = kCoinFlipSeconds;
    ui->spinResult0 = tally0;
    ui->spinResult1 = tally1;
    ui->coinAnimator = coin.animator;
    ui->impactEffect = coin.impact;
    ui->sparkEffect = coin.sparks;
}

}  // namespace content
#endif
