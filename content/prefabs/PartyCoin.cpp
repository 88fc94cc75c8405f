/*
 * Builds a coin that flips between two faces, with its animation computed in code instead of
 * loaded. Height gives the vertical path, FlipClip samples it into curves for the body, the shadow
 * and both faces, and CoinController joins the four clips into one state machine shared by the
 * coins. PlaceCoin then creates the objects and attaches that controller. The clips address
 * objects by name below the animator, so the names in FlipClip and PlaceCoin must agree.
 */
#include "content/prefabs/PartyCoin.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/prefabs/PartyArt.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenAnimation.h"

namespace content {

namespace {
using engine::Vector3;
using engine::VectorKey;

constexpr float kPi = std::numbers::pi_v<float>;
// The flight: a short dip, the jump from kLift to kTouch with the half-turns, a small bounce.
constexpr float kLift = 0.12f, kTouch = 1.88f, kHeight = 5.0f, kBounce = 0.35f;
// The coin is 4.2 units across, so its lower edge rests at -2.1 and the shadow's centre lies half
// a unit below that.
constexpr float kShadowY = -2.6f;
// 120 steps over 2 seconds give 121 keys, one every 1/60 second, with both ends included.
constexpr int kSamples = 120;

// Vertical offset of the coin at t seconds, in three pieces that each start and end at 0, so the
// path has no jump. The dip reaches -0.2 at t = 0.06, the jump peaks at kHeight (5) at t = 1.0,
// and the bounce peaks at 0.35 at t = 1.94.
float Height(float t) {
    if (t < kLift) return -0.2f * std::sin(kPi * t / kLift);
    if (t < kTouch) {
        const float u = (t - kLift) / (kTouch - kLift);
        // 4u(1 - u) is a parabola that is 0 at both ends and 1 at u = 0.5, so the factor before it
        // is the peak height. The bounce below uses the same form.
        return 4 * kHeight * u * (1 - u);
    }
    // The cap at 1 holds the height at 0 for a time past the clip's end.
    const float v = std::min(1.0f, (t - kTouch) / (kCoinFlipSeconds - kTouch));
    return 4 * kBounce * v * (1 - v);
}

/// The flip from face `from` to face `to`.
std::shared_ptr<engine::AnimationClip> FlipClip(int from, int to) {
    // An even number of half-turns ends on the starting face and an odd number on the other one.
    // Changing these counts must keep that parity, or the clip ends on a face that its state name
    // contradicts.
    const int halfTurns = from == to ? 10 : 9;
    auto clip = std::make_shared<engine::AnimationClip>("Flip" + std::to_string(from) + std::to_string(to),
                                                        kCoinFlipSeconds, false);
    std::vector<VectorKey> position, scale, euler, shadow;
    for (int i = 0; i <= kSamples; ++i) {
        const float t = kCoinFlipSeconds * static_cast<float>(i) / kSamples;
        const float y = Height(t);
        // Progress through the jump alone: clamped to 0 during the dip and 1 during the bounce, so
        // the coin turns only in the air.
        const float u = std::clamp((t - kLift) / (kTouch - kLift), 0.0f, 1.0f);
        const float phase = kPi * static_cast<float>(halfTurns) * u;
        // Higher reads as nearer; the turn squashes the coin to its edge and back.
        const float near = 1 + 0.22f * std::max(0.0f, y) / kHeight;
        position.push_back({t, Vector3(0, y, 0)});
        // The floor of 0.05 leaves a thin sliver when the coin is edge-on, where the cosine is 0.
        // At the top of the jump `near` is 1.22.
        scale.push_back({t, Vector3(near, near * std::max(std::fabs(std::cos(phase)), 0.05f), 1)});
        // A tilt in degrees that swings both ways, -9 at mid-flight (u = 0.5), and is 0 at u = 0
        // and u = 1, so the coin leaves and lands level.
        euler.push_back({t, Vector3(0, 0, 9 * std::sin(kPi * u) * std::sin(3 * kPi * u))});
        // The shadow shrinks as the coin rises, to 0.45 of its size at the peak; the dip below 0
        // leaves it at full size.
        const float s = 1 - 0.55f * std::max(0.0f, y) / kHeight;
        shadow.push_back({t, Vector3(s, s, 1)});
    }
    // Paths are relative to the object holding the animator, "Coin". "Shadow" is a sibling of
    // "Body", so it does not rise with the coin.
    clip->AddCurve("Body", engine::AnimatedProperty::LocalPosition, position);
    clip->AddCurve("Body", engine::AnimatedProperty::LocalScale, scale);
    clip->AddCurve("Body", engine::AnimatedProperty::LocalEulerAngles, euler);
    clip->AddCurve("Shadow", engine::AnimatedProperty::LocalScale, shadow);

    // The face shown changes each time the coin passes its edge.
    std::vector<VectorKey> face[2];
    // Keys both faces at once, one at full scale and the other at zero, so exactly one is visible
    // at each key.
    auto put = [&](float t, int shown) {
        face[0].push_back({t, shown == 0 ? Vector3::one() : Vector3::zero()});
        face[1].push_back({t, shown == 1 ? Vector3::one() : Vector3::zero()});
    };
    int shown = from;
    put(0, shown);
    for (int j = 0; j < halfTurns; ++j) {
        // The coin is edge-on where the cosine of `phase` is 0, at the middle of each half-turn.
        // With 9 half-turns the first is u = 0.5 / 9, about 0.056, or t = 0.218 seconds.
        const float u = (static_cast<float>(j) + 0.5f) / static_cast<float>(halfTurns);
        const float t = kLift + (kTouch - kLift) * u;
        // Repeating the old face 0.0001 seconds earlier confines the change to that gap; without
        // this key the scales would blend across the whole half-turn.
        put(t - 1e-4f, shown);
        shown = 1 - shown;
        put(t, shown);
    }
    put(kCoinFlipSeconds, shown);
    clip->AddCurve("Body/Face0", engine::AnimatedProperty::LocalScale, face[0]);
    clip->AddCurve("Body/Face1", engine::AnimatedProperty::LocalScale, face[1]);
    return clip;
}

// Creates a child with a sprite renderer; a negative `face` selects the shadow picture.
engine::SpriteRenderer* Sprite(const char* name, engine::Transform* parent, int face, Vector3 local, int order) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = face < 0 ? PartyArt::Shadow() : PartyArt::CoinFace(face);
    sr->sortingOrder = order;
    return sr;
}
}  // namespace

std::shared_ptr<const engine::AnimatorController> CoinController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Coin");
        c->AddTrigger("FlipCoin");
        // Only 0 and 1 match a transition below; another value starts no flip.
        c->AddInt("CoinId", 0);
        c->AddState("Idle", nullptr);  // the pose as placed: face 0 up
        for (int from = 0; from < 2; ++from)
            for (int to = 0; to < 2; ++to)
                c->AddState("Flip" + std::to_string(from) + std::to_string(to), FlipClip(from, to));
        // From every state that shows face `from`, a flip to each face.
        const std::vector<std::string> showing[2] = {{"Idle", "Flip00", "Flip10"}, {"Flip01", "Flip11"}};
        // Flip10 ends on face 0, so it leaves by the same flips as Idle. After Flip01, for
        // example, a trigger with CoinId 0 plays Flip10.
        for (int from = 0; from < 2; ++from)
            for (const std::string& state : showing[from])
                for (int to = 0; to < 2; ++to)
                    c->AddTransition(state, "Flip" + std::to_string(from) + std::to_string(to))
                        .When("FlipCoin", engine::AnimatorConditionMode::If)
                        .When("CoinId", engine::AnimatorConditionMode::Equals, static_cast<float>(to));
        c->Validate();
        return std::shared_ptr<const engine::AnimatorController>(c);
    }();
    return controller;
}

CoinRig PlaceCoin(Vector3 position) {
    CoinRig rig;
    rig.stage = engine::GameObject::Create("CoinStage");
    rig.stage->transform()->SetPosition(position);
    auto* coin = engine::GameObject::Create("Coin", rig.stage->transform());
    Sprite("Shadow", coin->transform(), -1, {0, kShadowY, 0.2f}, 1);
    auto* body = engine::GameObject::Create("Body", coin->transform());
    Sprite("Face0", body->transform(), 0, {0, 0, 0}, 2);
    // Both faces share one place and sorting order, so Face1 starts at zero scale to leave face 0
    // showing until the first flip.
    Sprite("Face1", body->transform(), 1, {0, 0, 0}, 2)->transform()->SetLocalScale(Vector3::zero());

    rig.animator = coin->AddComponent<engine::Animator>();
    // Real time, like the controller's landing call.
    rig.animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    rig.animator->SetController(CoinController());

    // The landing squash on the stage (the animator drives the parts below it).
    rig.impact = rig.stage->AddComponent<engine::TweenAnimation>();
    rig.impact->kind = engine::TweenAnimation::Kind::Scale;
    rig.impact->endValue = {1.16f, 0.84f, 1};
    rig.impact->duration = 0.09f;
    // Two yoyo loops go out to the squashed shape and back, 0.18 seconds in all.
    rig.impact->loops = 2;
    rig.impact->loopType = engine::LoopType::Yoyo;
    rig.impact->autoPlay = false;

    // Created without a parent, so the stage's squash does not distort the sparks.
    auto* sparks = engine::GameObject::Create("Sparks");
    sparks->transform()->SetPosition(position + Vector3(0, -1.2f, -1));
    rig.sparks = sparks->AddComponent<engine::ParticleSystem>();
    engine::ParticlePresets::Sparks(*rig.sparks);
    // These settings follow the preset so that they replace its values.
    rig.sparks->bursts = {{0.0f, 70}, {0.1f, 30}};
    rig.sparks->startSize = {0.12f, 0.30f};
    rig.sparks->startSpeed = {5.0f, 12.0f};
    rig.sparks->startLifetime = {0.4f, 0.9f};
    rig.sparks->gravityModifier = 0.9f;
    rig.sparks->playOnAwake = false;
    return rig;
}

}  // namespace content
