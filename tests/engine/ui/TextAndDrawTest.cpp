/*
 * Checks what the UI hands to the renderer: text change events, the order of the draw items, and
 * their bounds, sizes and colours. The tests build a small hierarchy, step one frame and inspect
 * the draw list of that frame, finding items by their tag, which is the object's name, or by their
 * text. Expected numbers are screen pixels, so canvas units are first multiplied by the canvas
 * scale, or by the camera projection for a world-space canvas.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::World;

namespace {
// Keeps the order of the list, so a comparison with a vector checks the draw order as well as the
// set of items.
std::vector<std::string> Tags(const DrawList2D& list) {
    std::vector<std::string> out;
    for (auto& i : list.items()) out.push_back(i.tag);
    return out;
}
}  // namespace

// Five assignments give three events. Repeating "0/10" and assigning an equal std::string are
// silent, while clearing the text to "" is a change and is traced.
TEST(UiText, TracesAnAssignmentOnlyWhenItChangesTheText) {
    World w;
    Canvas* canvas = w.MakeCanvas();
    auto* t = World::Element("Counter", canvas, {}, {400, 100})->gameObject()->AddComponent<Text>();
    t->text = "0/10";
    t->text = "0/10";
    t->SetText("1/10");
    std::string same = "1/10";
    t->text = same;
    t->text = "";
    auto ev = w.Events("text");
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0]["object"], "Counter");
    EXPECT_EQ(ev[0]["value"], "0/10");
    EXPECT_EQ(ev[1]["value"], "1/10");
    EXPECT_EQ(ev[2]["value"], "");
    EXPECT_EQ(std::string(t->text), "");
}

TEST(UiDraw, CanvasesAndHierarchyGiveTheDrawOrder) {
    World w;
    // Created first but with the higher sorting order, so its popup has to come last in the list.
    Canvas* top = w.MakeCanvas("Top", 2);
    Canvas* bottom = w.MakeCanvas("Bottom", 1);
    World::MakeImage("Popup", top, {}, {100, 100});
    auto* panel = World::MakeImage("Panel", bottom, {}, {800, 800});
    auto* label = World::Element("Title", panel, {0, 300}, {600, 100})->gameObject()->AddComponent<Text>();
    label->text = "WOBBET";
    label->fontSize = 60;
    label->color = Color::red();
    World::MakeImage("Hidden", bottom, {}, {10, 10})->gameObject()->SetActive(false);
    World::MakeImage("Icon", bottom, {}, {50, 50});
    w.Step();
    // Within a canvas a parent comes before its child and the child before the parent's next
    // sibling: Panel, Title, Icon. The inactive image is missing altogether.
    EXPECT_EQ(Tags(w.LastDrawList()), (std::vector<std::string>{"Panel", "Title", "Icon", "Popup"}));
    const DrawItem2D* text = w.LastDrawList().FindText("WOBBET");
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->size, 60);
    EXPECT_EQ(text->color, Color::red());
    // The title is 300 above the centre of its panel, which sits at the screen centre, y = 960.
    EXPECT_NEAR(text->bounds.center().y, 960 + 300, 1e-3f);
}

TEST(UiDraw, FillsGroupAlphaAndOutlines) {
    World w(540, 960);  // canvas scale 0.5
    Canvas* canvas = w.MakeCanvas();
    auto* bar = World::MakeImage("Bar", canvas, {}, {400, 40});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.25f;
    auto* right = World::MakeImage("FromRight", canvas, {0, 200}, {400, 40});
    right->type = Image::Type::Filled;
    right->fillMethod = Image::FillMethod::Horizontal;
    right->fillOrigin = Image::FillOrigin::Right;
    right->fillAmount = 0.5f;
    auto* empty = World::MakeImage("Empty", canvas, {0, -200}, {100, 100});
    empty->type = Image::Type::Filled;
    empty->fillAmount = 0;
    auto* faded = World::MakeImage("Faded", canvas, {0, 400}, {100, 100});
    faded->color = Color(1, 1, 1, 0.8f);
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* row = World::MakeImage("Row", canvas, {0, -400}, {100, 100});
    row->gameObject()->AddComponent<Outline>()->effectDistance = {4, -4};
    w.Step();

    auto& items = w.LastDrawList().items();
    // Returns the matching items in draw order, back to front; the outline checks depend on that
    // order.
    auto find = [&](const std::string& tag) {
        std::vector<const DrawItem2D*> out;
        for (auto& i : items)
            if (i.tag == tag) out.push_back(&i);
        return out;
    };
    ASSERT_EQ(find("Bar").size(), 1u);
    EXPECT_NEAR(find("Bar")[0]->bounds.width, 50, 1e-3f);  // a quarter of 200 screen pixels
    // The whole bar spans 270 - 100 = 170 to 370. Filling from the left keeps the left edge in
    // place.
    EXPECT_NEAR(find("Bar")[0]->bounds.x, 170, 1e-3f);
    // Filled from the right, the remaining 100 pixels run from 270 to 370.
    EXPECT_NEAR(find("FromRight")[0]->bounds.x, 270, 1e-3f);
    // An image with a fill of 0 adds no item at all, not one of zero width.
    EXPECT_TRUE(find("Empty").empty());
    // The group's alpha multiplies the image's own: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(find("Faded")[0]->color.a, 0.4f, 1e-5f);
    auto outlined = find("Row");
    ASSERT_EQ(outlined.size(), 5u);  // four shifted copies behind the picture
    // Item 4 is the picture itself and item 0 a copy shifted right. The distance of 4 is in canvas
    // units, so it is 4 * 0.5 = 2 pixels here.
    EXPECT_NEAR(outlined[0]->bounds.x - outlined[4]->bounds.x, 2, 1e-3f);
    EXPECT_EQ(outlined[0]->color, Color(0, 0, 0, 0.5f));
}

TEST(UiDraw, WorldSpaceLabelsFaceTheCameraAtTheProjectedPoint) {
    World w;
    auto* camGo = GameObject::Create("Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();

    auto* fighter = GameObject::Create("Fighter");
    fighter->transform()->SetPosition(Vector3(0, 0, 10));
    fighter->transform()->SetEulerAngles(Vector3(0, 90, -90));  // the label must not turn with it
    // Created with a RectTransform in place of a plain transform; the static_cast further down
    // relies on it.
    auto* labelRoot = GameObject::Create<RectTransform>("Label", fighter->transform());
    auto* canvas = labelRoot->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    labelRoot->transform()->SetLocalPosition(Vector3(0, 0, 0));
    // Canvas units become world units here: 200 * 0.01 = 2 wide, and a font size of 40 becomes 0.4
    // high.
    labelRoot->transform()->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    static_cast<RectTransform*>(labelRoot->transform())->SetSizeDelta({200, 50});
    auto* name = World::Element("Name", canvas, {}, {200, 50})->gameObject()->AddComponent<Text>();
    name->text = "Bob";
    name->fontSize = 40;
    w.Step();

    const DrawItem2D* t = w.LastDrawList().FindText("Bob");
    ASSERT_NE(t, nullptr);
    // The fighter stands straight ahead of the camera, so its point projects to the middle of the
    // 1080 x 1920 screen.
    EXPECT_NEAR(t->bounds.center().x, 540, 0.5f);
    EXPECT_NEAR(t->bounds.center().y, 960, 0.5f);
    // 2 world units wide at 10 units with a 60 degree vertical view of 1920 pixels.
    const float ppu = 1920.0f / (2 * 10 * std::tan(30.0f * 3.14159265f / 180));
    // ppu is the number of pixels per world unit at distance 10, about 166.3. That gives a width
    // of about 332.6 and a text size of about 66.5. A label turned with the fighter would not have
    // this full width.
    EXPECT_NEAR(t->bounds.width, 2 * ppu, 0.5f);
    EXPECT_NEAR(t->size, 0.4f * ppu, 0.05f);
    EXPECT_TRUE(w.events->RaycastAll(Vector2(540, 960)).empty());  // labels catch no taps

    fighter->transform()->SetPosition(Vector3(0, 0, -10));  // behind the camera: not drawn
    w.Step();
    EXPECT_EQ(w.LastDrawList().FindText("Bob"), nullptr);
}
