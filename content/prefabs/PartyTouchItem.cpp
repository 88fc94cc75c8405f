#include "content/prefabs/PartyTouchItem.h"

#include "content/prefabs/PartyArt.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPrefab.h"
#include "game/App/ShellArt.h"
#include "game/PartyTools/TouchItem.h"

namespace content {

namespace {
using engine::Color;

engine::Image* Part(const char* name, engine::Transform* parent, std::shared_ptr<engine::Sprite> sprite, Color color,
                    float size) {
    engine::Image* image =
        ShellArt::Picture(name, parent, std::move(sprite), color, {0.5f, 0.5f}, {0, 0}, {size, size});
    image->raycastTarget = false;
    return image;
}

/// A scale pulse that runs for as long as its object is shown.
void Pulse(engine::GameObject* go, float to, float seconds) {
    auto* tween = go->AddComponent<engine::TweenAnimation>();
    tween->kind = engine::TweenAnimation::Kind::Scale;
    tween->endValue = {to, to, 1};
    tween->duration = seconds;
    tween->loops = -1;
    tween->loopType = engine::LoopType::Yoyo;
    tween->ease = engine::Ease::InOutSine;
    tween->restartOnEnable = true;
}
}  // namespace

engine::Prefab PartyTouchItem() {
    static const engine::Prefab prefab = engine::UIPrefab("TouchItem", [](engine::GameObject& root) {
        auto* rt = static_cast<engine::RectTransform*>(root.transform());
        rt->SetSizeDelta({360, 360});
        auto* item = root.AddComponent<TouchItem>();
        const Color gold(1.0f, 0.80f, 0.22f, 1);

        // The finger's disc stays under everything; the waiting halo and pulse, the countdown
        // ring, the loser's cross and the hop's flash come and go above it.
        item->circle = Part("Circle", rt, PartyArt::Disc(), Color::white(), 190);
        item->trigger = Part("Trigger", rt, PartyArt::Glow(), Color::white(), 400);
        engine::Image* pulse = Part("Pulse", item->trigger->transform(), PartyArt::ThinRing(), Color::white(), 250);
        Pulse(pulse->gameObject(), 1.16f, 0.5f);
        item->border = Part("Border", rt, PartyArt::Ring(), Color::white(), 270);
        item->result = Part("Result", rt, PartyArt::OutDisc(), Color::white(), 200);
        item->temporary = Part("Temporary", rt, PartyArt::Disc(), Color(1, 1, 1, 0.95f), 206);

        // The winner keeps its colour in the middle, crowned by a star in a pulsing gold ring.
        auto* highlight = ShellArt::Element("Highlight", rt, {0.5f, 0.5f}, {0, 0}, {360, 360});
        Part("Aura", highlight, PartyArt::Aura(), gold, 560);
        engine::Image* ring = Part("Ring", highlight, PartyArt::Ring(), gold, 300);
        Pulse(ring->gameObject(), 1.12f, 0.45f);
        Part("Star", highlight, PartyArt::Star(), Color::white(), 130);
        item->highlight = highlight->gameObject();
        // The mark over everything: a team's letter, a place, the colour-blind aid's number.
        item->mark = ShellArt::Label("Mark", rt, "", 96, Color::white(), {0.5f, 0.5f}, {0, 0}, {220, 140});
        auto* outline = item->mark->gameObject()->AddComponent<engine::Outline>();
        outline->effectColor = Color(0.10f, 0.06f, 0.25f, 0.9f);
        outline->effectDistance = {4, -4};

        item->border->gameObject()->SetActive(false);
        item->result->gameObject()->SetActive(false);
        item->temporary->gameObject()->SetActive(false);
        highlight->gameObject()->SetActive(false);
    });
    return prefab;
}

}  // namespace content
