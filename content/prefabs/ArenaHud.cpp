/*
 * Builds the match's on-screen controls and readouts in code: one canvas for the HUD and a second
 * one for the movement joystick. BuildArenaHud creates the widgets from top to bottom and stores
 * those that change during play in the fields of a Wobbet::UI on the canvas, while the leaderboard
 * goes to a RankManager; both come back in the ArenaHud. Row and tally layouts are fill functions
 * wrapped in UIPrefab, so copies can be made later. The skull and the kill burst are drawn pixel
 * by pixel. The kill flash and the boss alert are built complete and then switched off, ready to
 * be shown by activating their objects.
 */
#include "content/prefabs/ArenaHud.h"

#include <cstdint>

#include <cmath>
#include <string>

#include "content/prefabs/ArenaPause.h"
#include "content/prefabs/ArenaUi.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPrefab.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/App/PauseMenu.h"
#include "game/Tamsel/Animation/ImageAnimation.h"
#include "game/Tamsel/Core/Scheduler.h"
#include "game/Tamsel/PrefsType/PrefStore.h"
#include "game/Wobbet/RankItem.h"
#include "game/Wobbet/RankManager.h"
#include "game/Wobbet/UI.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;
using namespace arena_ui;

namespace {

/// Frames of the kill burst: a soft golden ring growing from the centre and fading out.
std::vector<std::shared_ptr<engine::Sprite>> KillBurstFrames() {
    // Eight 128 by 128 frames, played by the ImageAnimation on the kill flash.
    std::vector<std::shared_ptr<engine::Sprite>> out;
    {
        const int size = 128, count = 8;
        for (int f = 0; f < count; ++f) {
            // Runs from 0 on the first frame to exactly 1 on the last, hence the division by count
            // - 1.
            const float t = static_cast<float>(f) / (count - 1);
            // The radius grows from about 23 to 61.4 pixels while the band thins from about 15.4
            // to 5.1. On the last frame the outer rim lies at 61.44 + 2.56 = 64, half the texture,
            // so a larger growth would cut the ring off at the borders.
            const float radius = (0.18f + 0.3f * t) * size, width = (0.12f - 0.08f * t) * size;
            // Ends at 0.15 and not 0, so the last frame is still faintly visible.
            const float alpha = 1.0f - 0.85f * t;
            auto tex = engine::Texture2D::Create(size, size);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    // Half a pixel is added to measure from pixel centres, which keeps the ring
                    // symmetric.
                    const float dx = x + 0.5f - size * 0.5f, dy = y + 0.5f - size * 0.5f;
                    // Distance from the middle line of the band in units of its half width: 0 on
                    // the line, 1 at either rim.
                    const float d = std::fabs(std::sqrt(dx * dx + dy * dy) - radius) / (width * 0.5f);
                    if (d >= 1.0f) continue;
                    // Falls off as a parabola, full on the line and 0 at the rim, which gives soft
                    // edges. It stays within 0..1, so the conversion to a byte below cannot
                    // overflow.
                    const float a = alpha * (1.0f - d * d);
                    tex->SetPixel(x, y, engine::Color32(255, 214, 80, static_cast<std::uint8_t>(a * 255.0f)));
                }
            tex->Apply();
            out.push_back(engine::Sprite::Create(tex));
        }
    }
    return out;
}

// Compact, see-through leaderboard rows: the arena shows through them.
constexpr Vector2 kRowSize{330, 46};
// Used for the column's spacing, the board's height and the place of the user's row, so the three
// stay in step.
constexpr float kRowGap = 6;
constexpr float kRowAlpha = 0.62f;
// Offset from the top left corner of the screen; y is negative because it counts upwards.
constexpr Vector2 kBoardAt{20, -24};
constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kTopRight{1, 1};
constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kCentre{0.5f, 0.5f};

/// A little white skull: the kill tally icon.
std::shared_ptr<engine::Sprite> SkullSprite() {
    // Drawn on the first call and shared from then on by the kill slots and the couch tallies.
    static std::shared_ptr<engine::Sprite> s = [] {
        auto tex = engine::Texture2D::GenerateWhenNeeded(64, 64, [](int x, int y) {
            // Signed distance to a circle: negative inside, 0 on the rim, positive outside.
            auto inside = [&](float cx, float cy, float r) {
                const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
                return std::sqrt(dx * dx + dy * dy) - r;
            };
            const float skull = inside(32, 36, 22);
            const bool jaw = x >= 20 && x < 44 && y >= 8 && y < 22;
            const float eyeL = inside(23, 36, 6.5f), eyeR = inside(41, 36, 6.5f);
            const bool nose = x >= 30 && x < 34 && y >= 24 && y < 30;
            // Three gaps, two pixels wide, in the part of the jaw below y = 15.
            const bool teeth = jaw && y < 15 && (x == 26 || x == 27 || x == 32 || x == 33 || x == 38 || x == 39);
            float a = 0;
            if (skull < 0 || jaw)
                a = 1;
            else if (skull < 1)
                a = 1 - skull;
            // Comes last so that eyes, nose and tooth gaps cut through what the skull and jaw have
            // filled.
            if (eyeL < 0 || eyeR < 0 || nose || teeth) a = 0;
            // Plain white, so the colour set on an Image tints it: gold for a lit skull,
            // half-clear white for an empty slot.
            return Color(1, 1, 1, a);
        });
        return engine::Sprite::Create(tex, {}, {0.5f, 0.5f}, 100.0f, "KillSkull");
    }();
    return s;
}

void FillRow(GameObject& root) {
    // The cast is unchecked, so the root has to be a UI object with a RectTransform.
    auto* rt = static_cast<RectTransform*>(root.transform());
    rt->SetSizeDelta(kRowSize);
    auto* bg = Panel(rt, Color::white(), 18);
    bg->raycastTarget = false;
    auto* outline = root.AddComponent<engine::Outline>();
    outline->effectColor = Color(1, 1, 1, 1);
    outline->effectDistance = {3, -3};
    // Added but switched off, so a row starts without a highlight and the component is there to be
    // enabled.
    outline->SetEnabled(false);
    // Holds the row's three labels, so a row can be filled without searching its children.
    auto* item = root.AddComponent<Wobbet::RankItem>();
    item->backgroundAlpha = kRowAlpha;
    const Color dark(0, 0, 0, 0.7f);
    item->rank = Label(Rect("Rank", rt, {0, 0.5f}, {10, 0}, {70, 42}), "#1", 27, palette::white, TextAnchor::MiddleLeft,
                       true, 2.5f, dark);
    item->displayer = Label(Rect("Name", rt, {0, 0.5f}, {76, 0}, {190, 42}), "", 26, palette::white,
                            TextAnchor::MiddleLeft, true, 2.5f, dark);
    item->score = Label(Rect("Score", rt, {1, 0.5f}, {-12, 0}, {60, 42}), "0", 27, palette::white,
                        TextAnchor::MiddleRight, true, 2.5f, dark);
}

/// A couch person's kill tally: their name (in their colour, set by the HUD), a skull, the count.
void FillPersonTally(GameObject& root) {
    // Unlike in FillRow, no component keeps the labels; whatever fills the tally has to reach them
    // through the object tree, so keep the child names and their order in mind when changing it.
    auto* rt = static_cast<RectTransform*>(root.transform());
    rt->SetSizeDelta({230, 52});
    Panel(rt, Color(0, 0, 0, 0.3f), 18)->raycastTarget = false;
    const Color dark(0, 0, 0, 0.7f);
    Label(Rect("Name", rt, {0, 0.5f}, {14, 0}, {100, 46}), "", 30, palette::white, TextAnchor::MiddleLeft, true, 2.5f,
          dark);
    auto* skull = Rect("Skull", rt, {1, 0.5f}, {-80, 0}, {42, 42})->gameObject()->AddComponent<engine::Image>();
    skull->sprite = SkullSprite();
    skull->color = palette::gold;
    skull->raycastTarget = false;
    Label(Rect("Kills", rt, {1, 0.5f}, {-14, 0}, {60, 46}), "0", 30, palette::white, TextAnchor::MiddleRight, true,
          2.5f, dark);
}

}  // namespace

// Makes a new prefab per call around the same fill function, so the board's rows and the user's
// row look alike.
engine::Prefab ArenaRankRowPrefab() {
    return engine::UIPrefab("RankRow", FillRow);
}

ArenaHud BuildArenaHud() {
    ArenaHud hud;
    engine::Canvas* canvas = ScreenCanvas("HUD", 10);
    engine::Transform* top = canvas->transform();
    // Sits on the canvas object itself; the steps below fill in its fields, and the attack button
    // calls it.
    auto* ui = canvas->gameObject()->AddComponent<Wobbet::UI>();
    hud.ui = ui;

    // Level label.
    RectTransform* levelRt = Rect("LevelLabel", top, kTop, {0, -46}, {520, 90});
    Panel(Rect("LevelPill", levelRt, kCentre, {0, 0}, {320, 84}), Color(0, 0, 0, 0.28f), 42)->raycastTarget = false;
    ui->levelText =
        Label(levelRt, "LEVEL", 54, palette::white, TextAnchor::MiddleCenter, true, 3, Color(0, 0, 0, 0.5f));

    // Leaderboard: the leading rows in a column, the user's extra row below them.
    RectTransform* board = Rect("Leaderboard", top, kTopLeft, kBoardAt, {kRowSize.x, 3 * kRowSize.y + 2 * kRowGap});
    auto* column = board->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = kRowGap;
    auto* ranks = board->gameObject()->AddComponent<Wobbet::RankManager>();
    // Rows are meant to go under the board, where the layout group stacks them.
    ranks->rankHolder = board;
    ranks->rankItem = ArenaRankRowPrefab();
    // Placed under the canvas and not the board, so the layout group does not count it as one of
    // its rows.
    GameObject* playerRow = engine::Instantiate(ArenaRankRowPrefab(), top);
    playerRow->name = "PlayerRank";
    auto* prt = static_cast<RectTransform*>(playerRow->transform());
    // Anchor and pivot are both the top left corner, so the position below is that of the row's
    // own top left corner.
    prt->SetAnchors(kTopLeft, kTopLeft);
    prt->SetPivot(kTopLeft);
    // Three rows and two gaps take 3 * 46 + 2 * 6 = 150, and 12 more separate the user's row: y =
    // -24 - 150 - 12 = -186.
    prt->SetAnchoredPosition({kBoardAt.x, kBoardAt.y - (3 * kRowSize.y + 2 * kRowGap) - 12});
    ranks->playerRankItem = playerRow->GetComponent<Wobbet::RankItem>();
    hud.ranks = ranks;

    // Restart, top right.
    auto* restart = RoundButton("RestartButton", top, kTopRight, {-28, -34}, 120, "\u21BB", 70, Color(1, 1, 1, 0.92f),
                                palette::ink);
    // No click listener is added here, in contrast to the pause button; the UI receives the button
    // itself.
    ui->restartLevel = restart;
    restart->navigable = false;  // keys and pads drive the fighter in a match; no focus here

    // Pause, left of restart: opens the pause menu.
    auto* pause =
        RoundButton("PauseButton", top, kTopRight, {-170, -34}, 120, "II", 56, Color(1, 1, 1, 0.92f), palette::ink);
    pause->navigable = false;
    // The menu is looked up at the click, because BuildArenaPause runs after this listener is
    // made. Without a menu the click does nothing.
    pause->onClick.AddListener([] {
        if (auto* menu = PauseMenu::Find()) menu->Open();
    });

    // Kill tally: dim slots with the lit skulls over them, under the restart button.
    RectTransform* tally = Rect("KillTally", top, kTopRight, {-28, -176}, {5 * 58.0f, 2 * 58.0f});
    // Two rows of five, filled from left to right and then downwards.
    for (int i = 0; i < 10; ++i) {
        // Centre of the slot in a grid of 58 units. Slot 7 is column 2, row 1: x = 2 * 58 + 29 =
        // 145 and y = -58 - 29 = -87, so its corner below is (119, -61).
        const float x = static_cast<float>(i % 5) * 58.0f + 29.0f, y = -static_cast<float>(i / 5) * 58.0f - 29.0f;
        RectTransform* slot = Rect("Slot" + std::to_string(i), tally, kTopLeft, {x - 26, y + 26}, {52, 52});
        // Outlined in dark ink, so both the empty and the lit skulls read on grass, sand, snow
        // and water.
        auto* dim = slot->gameObject()->AddComponent<engine::Image>();
        dim->sprite = SkullSprite();
        dim->color = Color(1, 1, 1, 0.5f);
        dim->raycastTarget = false;
        auto* dimRim = slot->gameObject()->AddComponent<engine::Outline>();
        dimRim->effectColor = Color(0.05f, 0.06f, 0.14f, 0.75f);
        dimRim->effectDistance = {3, -3};
        // Keeps the rim at its own alpha of 0.75, not weakened by the half-clear skull.
        dimRim->useGraphicAlpha = false;
        // A child stretched over the slot, so the lit skull covers the dim one exactly.
        auto* litRt = Fill("Lit", slot);
        auto* lit = litRt->gameObject()->AddComponent<engine::Image>();
        lit->sprite = SkullSprite();
        lit->color = palette::gold;
        lit->raycastTarget = false;
        // The image component is switched off and its object stays active, so lighting a slot
        // means enabling the component.
        lit->SetEnabled(false);
        auto* litRim = litRt->gameObject()->AddComponent<engine::Outline>();
        litRim->effectColor = Color(0.3f, 0.14f, 0, 0.9f);
        litRim->effectDistance = {3, -3};
        // Entries follow the slot order, so index i is slot i.
        ui->scores.emplace_back(lit);
    }

    // The couch people's tallies under the user's, made when someone joins.
    ui->personTally = engine::UIPrefab("PersonTally", FillPersonTally);

    // Attack, bottom right.
    auto* attack = RoundButton("AttackButton", top, {1, 0}, {-60, 150}, 270, "HIT!", 76, palette::red);
    // Captures the plain pointer, which works because the UI component sits on the same canvas as
    // the button.
    attack->onClick.AddListener([ui] { ui->Attack(); });
    attack->navigable = false;

    // Kill flash: pops in on every kill, gone after a second.
    RectTransform* flashRt = Rect("KillFlash", top, {0.5f, 0.62f}, {0, 0}, {700, 160});
    // A flip-book burst behind the word: a golden shock ring that widens and fades.
    auto* burstImage = Rect("Burst", flashRt, kCentre, {0, 0}, {560, 560})->gameObject()->AddComponent<engine::Image>();
    burstImage->raycastTarget = false;
    auto* burst = burstImage->gameObject()->AddComponent<Tamsel::ImageAnimation>();
    burst->Frames = KillBurstFrames();
    // Eight frames at 24 per second last a third of a second, well within the time the flash is
    // shown.
    burst->frameRate = 24;
    // Gives the image a picture before the animation has advanced for the first time.
    burstImage->sprite = burst->Frames.front();
    Label(flashRt, "KILL!", 120, palette::gold, TextAnchor::MiddleCenter, true, 6, Color(0.45f, 0.1f, 0, 0.8f));
    auto* pop = flashRt->gameObject()->AddComponent<engine::TweenAnimation>();
    pop->endValue = {1.3f, 1.3f, 1.3f};
    pop->duration = 0.18f;
    // One loop out and one back, 0.36 seconds in total, so the word ends where it started.
    pop->loops = 2;
    pop->loopType = engine::LoopType::Yoyo;
    // The flash object is reused for later kills, and the pop has to run again at each activation.
    pop->restartOnEnable = true;
    pop->ignoreTimeScale = true;
    auto* hide = flashRt->gameObject()->AddComponent<Tamsel::Scheduler>();
    // Longer than both the pop and the burst, so neither is cut short when the object is
    // deactivated.
    hide->scheduler.time = 1.1f;
    hide->scheduler.Event = Tamsel::Scheduler::Event::Deactive;
    // Done after the children and components are in place, so the finished flash waits hidden.
    flashRt->gameObject()->SetActive(false);
    ui->scoredAlert = flashRt->gameObject();

    // Boss alert: a red veil with a pulsing warning (the arena is frozen meanwhile).
    RectTransform* alertRt = Fill("BossAlert", top);
    // The veil takes no pointer hits, so it does not block the buttons beneath it.
    Panel(alertRt, Color(0.85f, 0.05f, 0.05f, 0.33f))->raycastTarget = false;
    RectTransform* warnRt = Rect("Warning", alertRt, kCentre, {0, 120}, {1000, 300});
    Label(Rect("Sign", warnRt, kTop, {0, 0}, {300, 150}), "\u26A0", 140, palette::gold, TextAnchor::MiddleCenter, true,
          5, Color(0.3f, 0, 0, 0.9f));
    Label(Rect("Text", warnRt, {0.5f, 0}, {0, 0}, {1000, 130}), "BOSS INCOMING!", 96, palette::white,
          TextAnchor::MiddleCenter, true, 6, Color(0.45f, 0, 0, 0.9f));
    // The tween sits on the warning and not on the veil, so the sign and text pulse over a steady
    // red.
    auto* pulse = warnRt->gameObject()->AddComponent<engine::TweenAnimation>();
    // Reduce motion (a setting): a calmer pulse.
    const bool calm = Tamsel::PrefStore::HasKey("reduceMotion") && Tamsel::PrefStore::GetBool("reduceMotion", false);
    // Read once while the HUD is built; a change of the setting shows at the next build.
    const float swell = calm ? 1.03f : 1.12f;
    pulse->endValue = {swell, swell, swell};
    pulse->duration = 0.3f;
    // Repeats without end, until the alert object is switched off.
    pulse->loops = -1;
    pulse->loopType = engine::LoopType::Yoyo;
    // Needed because the alert is shown while the arena is frozen; on scaled time the pulse would
    // stand still.
    pulse->ignoreTimeScale = true;
    alertRt->gameObject()->SetActive(false);
    ui->bossAlert = alertRt->gameObject();
    // The menu is not stored in the returned hud; the pause button finds it through
    // PauseMenu::Find.
    BuildArenaPause();
    return hud;
}

// Separate from BuildArenaHud, so a scene can have the HUD without the stick. It is anchored to
// the bottom left corner, opposite the attack button.
void BuildArenaJoystick() {
    engine::Canvas* canvas = ScreenCanvas("JoystickCanvas", 5);
    RectTransform* rt = Rect("Joystick", canvas->transform(), {0, 0}, {110, 150}, {300, 300});
    auto* stick = rt->gameObject()->AddComponent<engine::Joystick>();
    // The function returns nothing, so this name is what tells the stick apart for other code.
    stick->joystickName = "Player";
}

}  // namespace content
