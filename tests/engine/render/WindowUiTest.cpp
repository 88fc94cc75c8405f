// The UI toolkit drawn by the GL renderer over a 3D scene: an image, a text and a button on a
// screen-space canvas, with the button's pressed tint showing in the picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "WindowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Makes a child whose transform is a RectTransform, which is why the cast below holds. The
// position is an offset from the parent's centre: (-300, 600) under the canvas lands at screen
// point (240, 1560), where the test later samples.
RectTransform* Element(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}
}  // namespace

using WindowUiTest = render_test::WindowFixture;

// The picture is checked in two states of the same scene: first at rest, then with a touch held on
// the button. The second is judged against colours sampled from the first, so both must sample the
// same points.
TEST_F(WindowUiTest, ImageTextAndButtonOverTheScene) {
    render_test::World w;
    auto& rs = RenderSystem::Get();
    // The backend comes from the fixture's window, so the frames stepped below are drawn into that
    // window and can be captured from it.
    rs.SetBackend(window_->CreateBackend());
    auto* input = w.engine().GetOrAddSystem<InputSystem>();
    EventSystem::current();

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition(Vector3(0, 4, -8));
    camGo->transform()->LookAt(Vector3(0, 0, 0));
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetRotation(Quaternion::Euler(50, 20, 0));
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshFilter>()->sharedMesh = Mesh::Plane(30, 1);
    ground->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Lit, Color(0.3f, 0.8f, 0.35f)));

    auto* canvasGo = GameObject::Create<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();
    CanvasSystem::Get().Rebuild();
    Transform* root = canvasGo->transform();

    auto* picture = Element("Picture", root, Vector2(-300, 600), Vector2(300, 300))->gameObject()->AddComponent<Image>();
    // The sprite is white so that the image's colour alone decides what is seen: white times (1.0,
    // 0.85, 0.1) gives the yellow tested below.
    picture->sprite = Sprite::Create(ProceduralTextures::Circle(128, Color::white()));
    picture->color = Color(1.0f, 0.85f, 0.1f);

    auto* title = Element("Title", root, Vector2(0, 800), Vector2(1000, 200))->gameObject()->AddComponent<Text>();
    title->text = "WOBBET";
    title->fontSize = 150;
    title->fontStyle = Text::FontStyle::Bold;
    title->alignment = TextAnchor::MiddleCenter;
    title->color = Color::white();

    // Centred at (540, 460) and 600 by 200 in size, the button covers x from 240 to 840 and y from
    // 360 to 560. The sampling point further down depends on these numbers.
    RectTransform* buttonRt = Element("PlayButton", root, Vector2(0, -500), Vector2(600, 200));
    auto* buttonImage = buttonRt->gameObject()->AddComponent<Image>();
    buttonImage->color = Color(0.2f, 0.45f, 1.0f);
    auto* button = buttonRt->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The label is a child of the button and has its size, so the text sits in the middle and
    // leaves the button's margin plain blue for sampling.
    auto* label = Element("Label", buttonRt, Vector2(0, 0), Vector2(600, 200))->gameObject()->AddComponent<Text>();
    label->text = "PLAY";
    label->fontSize = 90;
    label->fontStyle = Text::FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::white();

    const std::string path = (std::filesystem::temp_directory_path() / "wobbet-window-ui-test.png").string();
    // Runs one whole frame and, when asked, returns its picture. The request goes in before the
    // step that draws the frame, and the file is read back only after the swap. Both captures use
    // the same path, so the second replaces the first; without a capture the result is null.
    auto frame = [&](bool shoot) {
        window_->PumpEvents();
        if (shoot) rs.RequestScreenshot(path);
        w.Step();
        window_->Swap();
        return shoot ? Texture2D::LoadPng(path) : nullptr;
    };
    // Turns a logical screen point into an image pixel by halving it, since the 1080x1920 screen
    // fills a 540x960 window: (240, 1560) reads pixel (120, 780). The 2 is fixed, so another
    // window size would need another divisor.
    auto at = [](const std::shared_ptr<Texture2D>& img, Vector2 screen) {
        return static_cast<Color>(img->GetPixel(static_cast<int>(screen.x / 2), static_cast<int>(screen.y / 2)));
    };
    // One frame runs uncaptured first, so the picture is taken of a scene and canvas that have
    // already been through a full frame.
    frame(false);
    auto before = frame(true);
    ASSERT_TRUE(before);
    const Vector2 centre(540, 960);
    // These come to (240, 1560) and (290, 530). The second is 50 in from the button's left side
    // and 30 below its top, clear of the centred label, so it reads the button's own colour.
    const Vector2 pictureAt = centre + Vector2(-300, 600), buttonEdge = centre + Vector2(-250, -500 + 70);

    // The image: yellow circle; its corner shows the sky behind (the sprite's transparent part).
    const Color pic = at(before, pictureAt);
    EXPECT_GT(pic.r, 0.9f);
    EXPECT_GT(pic.g, 0.75f);
    EXPECT_LT(pic.b, 0.25f);
    // The picture is 300 wide, so its circle has a radius of 150. This offset is about 198 from
    // the centre: outside the circle but still inside the square. Yellow has more red than blue,
    // so blue above red means the background shows through.
    const Color corner = at(before, pictureAt + Vector2(-140, 140));
    EXPECT_GT(corner.b, corner.r);
    // The title's white strokes across its middle line.
    int white = 0;
    // Steps of 2 screen units are one image pixel each, giving 390 samples along the title's
    // middle line at y = 1760. The threshold is low because the line also crosses the gaps between
    // strokes.
    for (float x = 150; x < 930; x += 2) {
        const Color c = at(before, Vector2(x, centre.y + 800));
        if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
    }
    EXPECT_GT(white, 20);
    // The button: its blue, with the label's white inside.
    const Color normal = at(before, buttonEdge);
    EXPECT_GT(normal.b, 0.9f);
    EXPECT_LT(normal.r, 0.3f);

    // Pressed: the tint darkens the button; released on it: one click.
    input->PushTouch(1, TouchPhase::Began, centre + Vector2(0, -500));
    // The press gets one frame to take effect before the next one is captured.
    frame(false);
    auto pressed = frame(true);
    const Color down = at(pressed, buttonEdge);
    // Compared with the colour at rest rather than a fixed value, so only the change made by
    // pressing counts.
    EXPECT_LT(down.b, normal.b - 0.1f);
    input->PushTouch(1, TouchPhase::Ended, centre + Vector2(0, -500));
    // The release also gets frames to be handled before the clicks are counted. Exactly one is
    // expected: neither the press nor the extra frame may add another.
    frame(false);
    frame(false);
    EXPECT_EQ(clicks, 1);
    std::filesystem::remove(path);
}
