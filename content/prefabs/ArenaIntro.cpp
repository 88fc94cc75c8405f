/*
 * Builds the matchmaking screen, the first match's how-to-play card and the round cartoon faces.
 * BuildArenaIntro puts a MatchManager on a canvas, creates the widgets and hands it pointers to
 * them, along with the slot prefab, the avatar sprites and the card from BuildFirstMatchHint. Face
 * paints a picture by layering signed-distance shapes at each pixel, and AvatarPictures keeps the
 * sprites in a static list that later calls reuse. The builders only wire objects together; the
 * behaviour is left to the components.
 */
#include "content/prefabs/ArenaIntro.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/prefabs/ArenaUi.h"
#include "engine/core/GameObject.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPrefab.h"
#include "game/Wobbet/FirstMatchHint.h"
#include "game/Wobbet/MatchItem.h"
#include "game/Wobbet/MatchManager.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;
using namespace arena_ui;

namespace {

// Takes a distance in pixels, negative inside, and gives a one-pixel soft edge: -0.5 or less
// yields 1, the outline itself 0.5, and +0.5 or more 0.
float Smooth(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}  // coverage of a signed distance
float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
// Zero on the outline and right in sign, but only approximate elsewhere: with rx 46 and ry 34, a
// point 4.6 beyond the end of the long axis gives 0.1 * 34 = 3.4.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
}
// The top colour's alpha goes into the weight and is then replaced by 1, so painting on an opaque
// base keeps it opaque.
Color Over(Color base, Color top, float a) {
    return Color::Lerp(base, Color(top.r, top.g, top.b, 1), a * top.a);
}

const Color kBackgrounds[] = {{0.99f, 0.55f, 0.45f, 1}, {0.45f, 0.78f, 0.98f, 1}, {0.62f, 0.9f, 0.45f, 1},
                              {0.98f, 0.82f, 0.3f, 1},  {0.78f, 0.6f, 0.98f, 1},  {0.4f, 0.88f, 0.82f, 1},
                              {0.99f, 0.62f, 0.82f, 1}, {0.7f, 0.74f, 0.82f, 1}};
const Color kSkins[] = {
    {1.0f, 0.86f, 0.72f, 1}, {0.94f, 0.74f, 0.56f, 1}, {0.76f, 0.55f, 0.38f, 1}, {0.52f, 0.36f, 0.25f, 1}};
const Color kHair[] = {{0.2f, 0.14f, 0.1f, 1},  {0.95f, 0.78f, 0.3f, 1}, {0.75f, 0.3f, 0.12f, 1},
                       {0.15f, 0.15f, 0.2f, 1}, {0.9f, 0.2f, 0.35f, 1},  {0.2f, 0.45f, 0.95f, 1}};

// Picks the features from k by different moduli: k = 3 gives background 3, skin 2, hair colour 5,
// a hat, a smile and glasses. Background (k mod 8) and mouth (k mod 3) together tell apart any two
// faces with k below 24. k must not be negative, as it indexes the tables.
std::shared_ptr<engine::Texture2D> Face(int k) {
    const Color bg = kBackgrounds[k % 8];
    const Color skin = kSkins[(k * 3 + 1) % 4];
    const Color hair = kHair[(k * 5 + 2) % 6];
    const int hairStyle = (k / 2) % 4;  // 0 cap of hair, 1 hat, 2 spikes, 3 bald
    const int mouthStyle = k % 3;       // smile, grin, "o"
    const bool glasses = k % 5 == 3;
    constexpr int N = 128;
    // Captures by value, so the painter doesn't need Face's locals to be alive when it runs. In
    // the picture y grows upwards, from the shoulders to the hat, and later layers cover earlier
    // ones.
    return engine::Texture2D::GenerateWhenNeeded(N, N, [=](int ix, int iy) {
        const float x = static_cast<float>(ix) + 0.5f, y = static_cast<float>(iy) + 0.5f;
        Color c = bg;
        // Shoulders.
        c = Over(c, Color(skin.r * 0.55f + 0.3f, skin.g * 0.3f + 0.25f, skin.b * 0.2f + 0.45f, 1),
                 Smooth(Ellipse(x, y, 64, 0, 46, 34)));
        // Head.
        c = Over(c, skin, Smooth(Circle(x, y, 64, 66, 34)));
        // The larger of two distances keeps only the area inside both shapes; here it cuts the
        // circle off below y = 82.
        if (hairStyle == 0) {
            const float capTop = Circle(x, y, 64, 70, 36);
            c = Over(c, hair, Smooth(std::max(capTop, 82.0f - y)));
        } else if (hairStyle == 1) {
            c = Over(c, hair, Smooth(std::max(std::fabs(x - 64) - 40, std::fabs(y - 92) - 5)));
            c = Over(c, hair, Smooth(std::max(std::fabs(x - 64) - 24, std::fabs(y - 106) - 12)));
        } else if (hairStyle == 2) {
            // Five triangles 12 pixels apart with their tips at y = 112. At the cut at y = 86 each
            // reaches 26 / 1.6 = 16.25 to either side, so the bases merge and only the tips stand
            // apart.
            for (int s = 0; s < 5; ++s) {
                const float cx = 40.0f + static_cast<float>(s) * 12.0f;
                const float tri = std::max(std::fabs(x - cx) * 1.6f - (112 - y), y - 112);
                c = Over(c, hair, Smooth(std::max(tri, 86.0f - y)));
            }
        }
        // Eyes.
        for (float ex : {52.0f, 76.0f}) c = Over(c, Color(0.08f, 0.08f, 0.1f, 1), Smooth(Circle(x, y, ex, 70, 4.2f)));
        if (glasses)
            for (float ex : {52.0f, 76.0f})
                c = Over(c, Color(0.1f, 0.1f, 0.12f, 1), Smooth(std::fabs(Circle(x, y, ex, 70, 9)) - 1.4f));
        // Mouth.
        if (mouthStyle == 0) {
            // The absolute distance turns a disc into a ring, here 3.6 pixels thick, and the cut
            // at y = 54 leaves its lower arc.
            const float ring = std::fabs(Circle(x, y, 64, 58, 11)) - 1.8f;
            c = Over(c, Color(0.45f, 0.12f, 0.12f, 1), Smooth(std::max(ring, y - 54)));
        } else if (mouthStyle == 1) {
            c = Over(c, Color(0.45f, 0.12f, 0.12f, 1), Smooth(std::max(Circle(x, y, 64, 56, 10), y - 54)));
            // The teeth are limited by the same disc as the mouth, so the white band can't spill
            // past it, and they must be painted after the dark fill.
            c = Over(c, Color(1, 1, 1, 1), Smooth(std::max(Circle(x, y, 64, 56, 10), std::fabs(y - 52) - 1.5f)));
        } else {
            c = Over(c, Color(0.45f, 0.12f, 0.12f, 1), Smooth(Ellipse(x, y, 64, 50, 5, 6)));
        }
        // Round picture.
        const float rim = Circle(x, y, 64, 64, 62);
        // Set last, because a later Over call would pull the alpha back towards 1. Radius 62 in a
        // 128-pixel picture leaves a 2-pixel margin for the soft edge.
        c.a = Smooth(rim);
        return c;
    });
}

// The root must come from UIPrefab, or the cast to RectTransform doesn't hold. Its 170 x 170 size
// matches the grid cell in BuildArenaIntro. The avatar image gets no sprite here and is only
// handed to the MatchItem.
void FillSlot(GameObject& root) {
    auto* rt = static_cast<RectTransform*>(root.transform());
    rt->SetSizeDelta({170, 170});
    Panel(rt, Color(1, 1, 1, 0.16f), 30)->raycastTarget = false;
    Label(Rect("Wait", rt, {0.5f, 0.5f}, {0, 0}, {150, 150}), "?", 80, Color(1, 1, 1, 0.35f));
    auto* item = root.AddComponent<Wobbet::MatchItem>();
    RectTransform* avatarRt = Rect("Avatar", rt, {0.5f, 0.5f}, {0, 0}, {150, 150});
    auto* avatar = avatarRt->gameObject()->AddComponent<engine::Image>();
    avatar->raycastTarget = false;
    avatar->preserveAspect = true;
    item->avatarRender = avatar;
}

}  // namespace

Wobbet::FirstMatchHint* BuildFirstMatchHint() {
    engine::Canvas* canvas = ScreenCanvas("FirstMatchHint", 45);
    auto* hint = canvas->gameObject()->AddComponent<Wobbet::FirstMatchHint>();

    // The whole screen is the dismiss button: a tap anywhere (and nothing under it) starts.
    RectTransform* overlay = Fill("HintOverlay", canvas->transform());
    Panel(overlay, Color(0.05f, 0.07f, 0.2f, 0.82f));
    auto* button = overlay->gameObject()->AddComponent<engine::Button>();
    hint->root = overlay->gameObject();
    hint->dismissButton = button;

    RectTransform* card = Rect("HintCard", overlay, {0.5f, 0.5f}, {0, 60}, {920, 700});
    // The card and the badge discs take no raycasts, so a tap on them still reaches the overlay's
    // button.
    Panel(card, palette::card, 48)->raycastTarget = false;
    Label(Rect("Title", card, {0.5f, 1}, {0, -40}, {840, 110}), "HOW TO PLAY", 78, palette::ink);
    struct Step {
        const char* badge;
        Color color;
        const char* text;
    };
    const Step steps[] = {
        {"1", Color(0.25f, 0.6f, 0.98f, 1), "Drag to walk"},
        {"2", palette::red, "Let go or tap HIT! to swing"},
        {"3", Color(0.1f, 0.7f, 0.85f, 1), "Push the others into the water!"},
    };
    for (int i = 0; i < 3; ++i) {
        const float y = -180.0f - 160.0f * static_cast<float>(i);
        RectTransform* row = Rect("Step" + std::to_string(i + 1), card, {0.5f, 1}, {0, y}, {820, 130});
        RectTransform* badge = Rect("Badge", row, {0, 0.5f}, {10, 0}, {110, 110});
        auto* disc = badge->gameObject()->AddComponent<engine::Image>();
        disc->sprite = CircleSprite();
        disc->color = steps[i].color;
        disc->raycastTarget = false;
        Label(Fill("Number", badge), steps[i].badge, 64, palette::white, TextAnchor::MiddleCenter, true, 2,
              Color(0, 0, 0, 0.3f));
        Label(Rect("Text", row, {0, 0.5f}, {150, 0}, {660, 130}), steps[i].text, 46, palette::ink,
              TextAnchor::MiddleLeft, true)
            ->wrap = true;
    }
    RectTransform* go = Rect("TapToStart", overlay, {0.5f, 0.5f}, {0, -390}, {900, 110});
    Label(go, "Tap anywhere to start", 60, palette::gold, TextAnchor::MiddleCenter, true, 4, Color(0, 0, 0, 0.5f));
    auto* pulse = go->gameObject()->AddComponent<engine::TweenAnimation>();
    // Half a second out and half a second back, without end; ignoring the time scale keeps it
    // moving while game time is stopped.
    pulse->endValue = {1.08f, 1.08f, 1.08f};
    pulse->duration = 0.5f;
    pulse->loops = -1;
    pulse->loopType = engine::LoopType::Yoyo;
    pulse->ignoreTimeScale = true;
    // Only the overlay is switched off. The FirstMatchHint component sits on the canvas object,
    // which stays active and holds the overlay as its root.
    overlay->gameObject()->SetActive(false);
    return hint;
}

// Draws only the faces not made yet: after a call for 3, a call for 5 adds numbers 3 and 4. The
// list's size is the next k, so position, face and name stay in step.
std::vector<std::shared_ptr<engine::Sprite>> AvatarPictures(int count) {
    static std::vector<std::shared_ptr<engine::Sprite>> made;
    while (static_cast<int>(made.size()) < count) {
        const int k = static_cast<int>(made.size());
        auto s = engine::Sprite::Create(Face(k), {}, {0.5f, 0.5f}, 100.0f, "Avatar_" + std::to_string(k));
        made.push_back(std::move(s));
    }
    // The list may hold more than was asked for, so only the first count entries are copied out; a
    // negative count gives an empty result instead of an invalid range.
    std::vector<std::shared_ptr<engine::Sprite>> out(made.begin(), made.begin() + std::max(count, 0));
    for (auto& s : out) engine::Sprites::Register(s);
    return out;
}

engine::Prefab ArenaMatchSlotPrefab() {
    return engine::UIPrefab("MatchSlot", FillSlot);
}

Wobbet::MatchManager* BuildArenaIntro() {
    engine::Canvas* canvas = ScreenCanvas("Matchmaking", 40);
    auto* intro = canvas->gameObject()->AddComponent<Wobbet::MatchManager>();

    RectTransform* overlay = Fill("Overlay", canvas->transform());
    auto* bg = overlay->gameObject()->AddComponent<engine::Image>();
    bg->sprite = engine::Sprite::Create(engine::ProceduralTextures::VerticalGradient(
        4, 64, Color(0.1f, 0.12f, 0.32f, 1), Color(0.3f, 0.22f, 0.62f, 1)));
    intro->root = overlay->gameObject();

    Label(Rect("Title", overlay, {0.5f, 0.5f}, {0, 470}, {1000, 120}), "FINDING PLAYERS", 84, palette::white,
          TextAnchor::MiddleCenter, true, 4, Color(0, 0, 0, 0.4f));
    RectTransform* spinner = Rect("Spinner", overlay, {0.5f, 0.5f}, {0, 330}, {110, 110});
    auto* ring = spinner->gameObject()->AddComponent<engine::Image>();
    ring->sprite = engine::Sprite::Create(engine::ProceduralTextures::Ring(96, 12, Color::white()));
    ring->type = engine::Image::Type::Filled;
    ring->fillAmount = 0.75f;
    ring->color = palette::gold;
    ring->raycastTarget = false;
    auto* spin = spinner->gameObject()->AddComponent<engine::TweenAnimation>();
    spin->kind = engine::TweenAnimation::Kind::LocalRotate;
    // A relative full turn ends at the angle where it began, so the loop doesn't jump, and linear
    // easing avoids a slowdown at each seam.
    spin->endValue = {0, 0, -360};
    spin->relative = true;
    spin->duration = 0.8f;
    spin->loops = -1;
    spin->ease = engine::Ease::Linear;
    spin->ignoreTimeScale = true;

    // Fits the grid exactly: 5 * 170 + 4 * 24 = 946 wide and 2 * 170 + 24 = 364 high. Change it
    // together with the cell size, spacing and column count below.
    RectTransform* holder = Rect("Slots", overlay, {0.5f, 0.5f}, {0, -20}, {5 * 170 + 4 * 24.0f, 2 * 170 + 24.0f});
    auto* grid = holder->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {170, 170};
    grid->spacing = {24, 24};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 5;
    intro->matchItemHolder = holder;
    intro->matchItem = ArenaMatchSlotPrefab();

    intro->currentPlayerText = Label(Rect("Counter", overlay, {0.5f, 0.5f}, {0, -330}, {600, 140}), "0/10", 110,
                                     palette::gold, TextAnchor::MiddleCenter, true, 5, Color(0, 0, 0, 0.45f));
    // Couch play: anyone with a free pad (A) or the arrows (Enter) can join now.
    Label(Rect("Hint", overlay, {0.5f, 0.5f}, {0, -480}, {1000, 140}),
          "Knock everyone into the water!\nPress A or Enter to join", 46,
          Color(1, 1, 1, 0.8f), TextAnchor::MiddleCenter, false);
    intro->avatars = AvatarPictures();
    intro->firstMatchHint = BuildFirstMatchHint();
    return intro;
}

}  // namespace content
