/*
 * Checks the draw list that BuildSceneDrawList makes from a scene: which objects become commands,
 * in what order, and where each lands in device pixels. The fixture writes three sprite
 * descriptions, then starts the engine; its helpers add a camera, sprites or a canvas to the
 * world, and Build turns the world's present state into a list. Scene positions have y pointing up
 * while command targets count down from the top of the screen, so most expected rectangles
 * subtract from 1080. Source rectangles stay in the picture's pixels.
 */
#include "engine/render/SceneDrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace EngineTests {
namespace {

using Engine::Color;
using Engine::DrawCommand;
using Engine::DrawKind;
using Engine::DrawRect;
using Engine::Vector3;

// The default device is 1920 x 1080. A main camera at the origin with orthographic size 5 sees
// ten units over 1080 pixels: 108 pixels a unit, the origin at the screen's centre.
constexpr float PixelsPerUnit = 108;

// The tolerance absorbs float rounding in the unit-to-pixel sums. A failure is reported at these
// lines, not at the caller's.
void ExpectRect(const DrawRect& actual, const DrawRect& expected) {
    EXPECT_NEAR(actual.X, expected.X, 1e-3);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-3);
    EXPECT_NEAR(actual.Width, expected.Width, 1e-3);
    EXPECT_NEAR(actual.Height, expected.Height, 1e-3);
}

class SceneDrawListTest : public UiFixture {
protected:
    void SetUp() override {
        // "Wide": 100 x 50 pixels at 100 a unit, pivot in the middle, cut from (10, 20).
        Content.Write("sprites/Wide.sprite.json", R"({"image": "sheet.png",
            "rect": {"x": 10, "y": 20, "width": 100, "height": 50}, "pixelsPerUnit": 100})");
        // "Tall": 20 x 40 pixels at 50 a unit (0.4 x 0.8 units), pivot at its bottom-left.
        Content.Write("sprites/Tall.sprite.json", R"({"image": "other.png",
            "rect": {"x": 0, "y": 0, "width": 20, "height": 40}, "pivot": [0, 0],
            "pixelsPerUnit": 50})");
        // "Card": 64 x 32 pixels at 200 a unit with a border, cut from (100, 0).
        Content.Write("sprites/Card.sprite.json", R"({"image": "ui.png",
            "rect": {"x": 100, "y": 0, "width": 64, "height": 32}, "pixelsPerUnit": 200,
            "border": [20, 4, 12, 8]})");
        // This override replaces the inherited set-up, so it has to call it. The call comes last
        // so that the sprite files are on disk before the engine starts.
        EngineFixture::SetUp();
    }

    // Takes the bare name, such as "Wide", without the sprites folder or the .sprite.json ending.
    std::shared_ptr<Engine::Sprite> SpriteNamed(const std::string& name) {
        return Runtime().GetResources().Load<Engine::Sprite>(name);
    }

    Engine::Camera& MakeMainCamera(Color background = {0.1f, 0.2f, 0.3f, 1}) {
        Engine::GameObject& object = World().CreateObject("Main Camera");
        // The tag is what makes this the main camera; a test below removes it to get a scene
        // without one.
        object.SetTag("MainCamera");
        object.GetTransform().LocalPosition = {0, 0, -10};
        auto& camera = object.AddComponent<Engine::Camera>();
        camera.SetOrthographicSize(5);
        camera.SetBackgroundColor(background);
        return camera;
    }

    // The position is local to the parent, if one is given. Call order matters too: sprites with
    // equal sorting orders are drawn in scene order.
    Engine::SpriteRenderer& MakeSprite(const std::string& name, const std::string& sprite,
                                       Vector3 position, int order = 0,
                                       Engine::GameObject* parent = nullptr) {
        Engine::GameObject& object = World().CreateObject(name, parent);
        object.GetTransform().LocalPosition = position;
        auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
        renderer.SetSprite(SpriteNamed(sprite));
        renderer.SetSortingOrder(order);
        return renderer;
    }

    // An overlay canvas laid out for 960 x 540, so on this screen its scale factor is 2.
    Engine::GameObject& MakeScaledCanvas() {
        Engine::GameObject& object = World().CreateObject("Canvas");
        object.AddComponent<Engine::RectTransform>();
        object.AddComponent<Engine::Canvas>();
        // Both axes give the same ratio, 1920 / 960 = 1080 / 540 = 2, so the factor does not
        // depend on which one the scaler follows.
        object.AddComponent<Engine::CanvasScaler>().SetReferenceResolution({960, 540});
        return object;
    }

    // Reads the world afresh on each call, so a test can change a component and build again to see
    // the effect.
    Engine::DrawList Build() { return Engine::BuildSceneDrawList(World(), Runtime().GetDevice()); }

    // The file names in drawing order. A command without a picture, such as a plain fill, gives an
    // empty string, which keeps its place in the order visible.
    static std::vector<std::string> Images(const Engine::DrawList& list) {
        std::vector<std::string> files;
        for (const DrawCommand& command : list.Commands) {
            files.push_back(command.ImageFile.filename().string());
        }
        return files;
    }
};

TEST_F(SceneDrawListTest, SpritesLandWhereTheCameraSeesThemLowerOrdersFirst) {
    MakeMainCamera();
    // Scene order: Front, Back, then Front's child, which ties with Front and follows it.
    Engine::SpriteRenderer& front = MakeSprite("Front", "Wide", {0, 0, 0}, 3);
    MakeSprite("Back", "Tall", {2, 1, 0}, -1);
    MakeSprite("Child", "Tall", {-1, -2, 0}, 3, &front.GetGameObject());

    Engine::DrawList list = Build();
    EXPECT_EQ(list.Width, 1920);
    EXPECT_EQ(list.Height, 1080);
    EXPECT_EQ(list.Clear, (Color{0.1f, 0.2f, 0.3f, 1}));
    ASSERT_EQ(list.Commands.size(), 3u);
    // Back has order -1 and comes first although it was created second; Front and Child share
    // order 3 and keep their scene order.
    EXPECT_EQ(Images(list), (std::vector<std::string>{"other.png", "sheet.png", "other.png"}));

    // Tall's bottom-left pivot at (2, 1): 960 + 216 across, 540 + 108 up, 0.8 units high.
    const DrawCommand& back = list.Commands[0];
    EXPECT_EQ(back.Kind, DrawKind::Image);
    // The bottom edge lies at 1080 - 648 = 432 and the sprite is 86.4 pixels high, so its top is
    // at 345.6.
    ExpectRect(back.Target, {1176, 1080 - 648 - 0.8f * PixelsPerUnit, 0.4f * PixelsPerUnit,
                             0.8f * PixelsPerUnit});

    // Wide's centre on the camera's centre: the middle of the screen.
    const DrawCommand& centre = list.Commands[1];
    // 100 pixels at 100 a unit make one unit, or 108 screen pixels, and half of that in height;
    // the middle pivot puts half of each size on either side of the centre.
    ExpectRect(centre.Target, {960 - 54, 540 - 27, 108, 54});
    EXPECT_EQ(centre.ImageFile, Content.Path / "sprites" / "sheet.png");
    ExpectRect(centre.Source, {10, 20, 100, 50});
    EXPECT_FALSE(centre.FlipX || centre.FlipY);

    // Front sits at the origin, so the child's local (-1, -2) is also its world position: 108
    // pixels left of the centre and 216 below it.
    ExpectRect(list.Commands[2].Target, {960 - 108, 1080 - (540 - 216) - 0.8f * PixelsPerUnit,
                                         0.4f * PixelsPerUnit, 0.8f * PixelsPerUnit});
}

TEST_F(SceneDrawListTest, TintAndNegativeScalesMirrorOverThePivot) {
    MakeMainCamera();
    struct Case {
        Vector3 ParentScale;
        Vector3 Scale;
        DrawRect Target;
        bool FlipX, FlipY;
    };
    // Tall at the origin with its bottom-left pivot: 43.2 x 86.4 pixels from the centre.
    const float w = 0.4f * PixelsPerUnit;
    const float h = 0.8f * PixelsPerUnit;
    // Only the product of the parent's and the sprite's scale counts. With x -1 and 1 and y 1 and
    // -2, the sprite is mirrored both ways and twice as high; two negatives cancel. Because the
    // pivot stays put, a sprite mirrored across moves to the left of 960, and one mirrored upside
    // down hangs below 540.
    const Case cases[] = {
        {{1, 1, 1}, {1, 1, 1}, {960, 540 - h, w, h}, false, false},
        {{1, 1, 1}, {-1, 1, 1}, {960 - w, 540 - h, w, h}, true, false},
        {{1, 1, 1}, {1, -1, 1}, {960, 540, w, h}, false, true},
        {{-1, 1, 1}, {1, -2, 1}, {960 - w, 540, w, 2 * h}, true, true},
        {{-1, -1, 1}, {-1, -1, 1}, {960, 540 - h, w, h}, false, false},
    };
    for (const Case& test : cases) {
        Engine::GameObject& parent = World().CreateObject("Parent");
        parent.GetTransform().LocalScale = test.ParentScale;
        Engine::SpriteRenderer& renderer = MakeSprite("Mirrored", "Tall", {}, 0, &parent);
        renderer.GetTransform().LocalScale = test.Scale;
        renderer.SetColor({1, 0.5f, 0.25f, 0.75f});

        Engine::DrawList list = Build();
        ASSERT_EQ(list.Commands.size(), 1u);
        const DrawCommand& command = list.Commands[0];
        ExpectRect(command.Target, test.Target);
        EXPECT_EQ(command.FlipX, test.FlipX);
        EXPECT_EQ(command.FlipY, test.FlipY);
        EXPECT_EQ(command.Tint, (Color{1, 0.5f, 0.25f, 0.75f}));
        // Hides this case's sprite along with its parent, so the next build again finds exactly
        // one.
        parent.SetActive(false);
    }
}

TEST_F(SceneDrawListTest, OnlyVisibleSpritesOnActiveObjectsAreDrawn) {
    MakeMainCamera();
    MakeSprite("Shown", "Wide", {});
    MakeSprite("Inactive", "Wide", {}).GetGameObject().SetActive(false);
    Engine::GameObject& off = World().CreateObject("Off");
    // The object itself stays active here; being under an inactive parent is enough to hide it.
    off.SetActive(false);
    MakeSprite("UnderInactive", "Wide", {}, 0, &off);
    MakeSprite("Disabled", "Wide", {}).SetEnabled(false);
    MakeSprite("NoSprite", "Wide", {}).SetSprite(nullptr);
    MakeSprite("Invisible", "Wide", {}).SetColor({1, 1, 1, 0});
    // Its left edge is at 960 + 1080 - 54 = 1986, beyond the screen's 1920.
    MakeSprite("FarRight", "Wide", {10, 0, 0});
    // Its top edge is at -5.3 + 0.25 = -5.05 units, just under the camera's lower limit of -5. The
    // pivot's own distance is not what decides: the whole rectangle has to be outside.
    MakeSprite("FarBelow", "Wide", {0, -5.3f, 0});
    // Its right edge 1.5 pixels into the screen: still drawn.
    MakeSprite("AtTheEdge", "Wide", {-9.375f, 0, 0});

    Engine::DrawList list = Build();
    ASSERT_EQ(list.Commands.size(), 2u);
    ExpectRect(list.Commands[0].Target, {960 - 54, 513, 108, 54});
    // The centre lies at 960 - 9.375 * 108 = -52.5, and half the width, 54, brings the right edge
    // to 1.5.
    EXPECT_NEAR(list.Commands[1].Target.X + list.Commands[1].Target.Width, 1.5f, 1e-2);
}

TEST_F(SceneDrawListTest, WithoutAMainCameraTheScreenIsBlackAndOnlyTheUiShows) {
    Engine::GameObject& camera = MakeMainCamera().GetGameObject();
    // The camera component stays in the scene and enabled, so the test shows that the tag alone
    // decides. Its background colour goes unused as well.
    camera.SetTag("Untagged");
    MakeSprite("Unseen", "Wide", {});
    Engine::GameObject& canvas = MakeScaledCanvas();
    // An Image with no sprite set becomes a plain Fill in its colour.
    MakeRect(canvas, "Panel", 0, 0, 960, 540).AddComponent<Engine::Image>();

    Engine::DrawList list = Build();
    EXPECT_EQ(list.Clear, Color::Black());
    ASSERT_EQ(list.Commands.size(), 1u);
    EXPECT_EQ(list.Commands[0].Kind, DrawKind::Fill);
    ExpectRect(list.Commands[0].Target, {0, 0, 1920, 1080});
}

TEST_F(SceneDrawListTest, TheUiDrawsOverTheSpritesInItsOwnOrderAndColours) {
    MakeMainCamera();
    // The high sorting order is there to show that it ranks sprites among themselves only; the
    // canvas still draws over this one.
    MakeSprite("Stage", "Wide", {}, 100);
    Engine::GameObject& canvas = MakeScaledCanvas();

    Engine::GameObject& panel = MakeRect(canvas, "Panel", 10, 20, 100, 50);
    panel.AddComponent<Engine::Image>().SetColor({1, 0.5f, 0.25f, 0.8f});

    Engine::GameObject& icon = MakeRect(canvas, "Icon", 200, 100, 100, 100);
    auto& iconImage = icon.AddComponent<Engine::Image>();
    iconImage.SetSprite(SpriteNamed("Wide"));
    iconImage.SetPreserveAspect(true);

    Engine::GameObject& stretched = MakeRect(canvas, "Stretched", 400, 100, 100, 100);
    // Without PreserveAspect the 1:2 sprite is stretched over the whole square, unlike the icon
    // above.
    stretched.AddComponent<Engine::Image>().SetSprite(SpriteNamed("Tall"));

    // A half-transparent group around a label and a second group inside it.
    Engine::GameObject& group = MakeRect(canvas, "Group", 0, 300, 400, 200);
    group.AddComponent<Engine::CanvasGroup>().SetAlpha(0.5f);
    Engine::GameObject& label = MakeRect(group, "Label", 10, 10, 300, 40);
    auto& text = label.AddComponent<Engine::Text>();
    text.SetText("Play");
    text.SetFont("DejaVuSans-Bold");
    text.SetFontSize(20);
    text.SetAlignment(Engine::TextAnchor::MiddleCenter);
    text.SetColor({0, 0, 0, 0.9f});
    Engine::GameObject& inner = MakeRect(group, "Inner", 0, 0, 50, 50);
    inner.AddComponent<Engine::CanvasGroup>().SetAlpha(0.5f);
    inner.AddComponent<Engine::Image>();

    // Left out: an empty label, a see-through image, one beyond the screen.
    MakeRect(canvas, "EmptyLabel", 0, 0, 100, 100).AddComponent<Engine::Text>();
    MakeRect(canvas, "Clear", 0, 0, 100, 100)
        .AddComponent<Engine::Image>()
        .SetColor(Color::Clear());
    // 960 canvas units are 1920 pixels, so it begins exactly where the screen ends.
    MakeRect(canvas, "Beyond", 960, 0, 100, 100).AddComponent<Engine::Image>();

    Engine::DrawList list = Build();
    // One sprite, then panel, icon, stretched, label and inner image, in the order they were
    // created. The groups add no commands of their own.
    ASSERT_EQ(list.Commands.size(), 6u);
    EXPECT_EQ(list.Commands[0].Kind, DrawKind::Image) << "the sprite, whatever its order";

    // Canvas units are two pixels; y turns over: a bottom at 40 px with 100 px of height
    // has its top 940 px down.
    const DrawCommand& fill = list.Commands[1];
    EXPECT_EQ(fill.Kind, DrawKind::Fill);
    ExpectRect(fill.Target, {20, 940, 200, 100});
    EXPECT_EQ(fill.Tint, (Color{1, 0.5f, 0.25f, 0.8f}));

    // A 2:1 sprite fitted into a 200 px square: full width, half height, centred.
    const DrawCommand& fitted = list.Commands[2];
    EXPECT_EQ(fitted.Kind, DrawKind::Image);
    // The icon's square has its bottom at 200 pixels and is 200 high, so its top is at 1080 - 400
    // = 680; the fitted picture leaves 50 free above and below.
    ExpectRect(fitted.Target, {400, 680 + 50, 200, 100});
    EXPECT_EQ(fitted.ImageFile.filename(), "sheet.png");
    ExpectRect(fitted.Source, {10, 20, 100, 50});

    ExpectRect(list.Commands[3].Target, {800, 680, 200, 200});
    EXPECT_EQ(list.Commands[3].ImageFile.filename(), "other.png");

    const DrawCommand& label2 = list.Commands[4];
    EXPECT_EQ(label2.Kind, DrawKind::Text);
    // Positions add up through the group: (300 + 10) * 2 = 620 pixels from the bottom, with a
    // height of 40 * 2 = 80.
    ExpectRect(label2.Target, {20, 1080 - 620 - 80, 600, 80});
    EXPECT_EQ(label2.Text, "Play");
    EXPECT_EQ(label2.Font, "DejaVuSans-Bold");
    // The font size grows with the canvas like the rectangles do: 20 * 2 = 40.
    EXPECT_FLOAT_EQ(label2.FontSize, 40);
    EXPECT_EQ(label2.Alignment, Engine::TextAnchor::MiddleCenter);
    // 0.9 * 0.5 = 0.45; the group's alpha touches only the label's alpha, not its colour.
    EXPECT_EQ(label2.Tint, (Color{0, 0, 0, 0.45f})) << "the group's alpha applied once";

    // A white image under two groups of 0.5 each: 0.5 * 0.5 = 0.25.
    EXPECT_EQ(list.Commands[5].Tint, (Color{1, 1, 1, 0.25f})) << "nested groups multiply";
}

// A loading panel: a plain opaque rectangle over the whole screen hides all drawn before it,
// which is left out; one that lets anything show through, or leaves a row uncovered, hides
// nothing.
TEST_F(SceneDrawListTest, AnOpaquePanelOverTheWholeScreenLeavesOutWhatItHides) {
    MakeMainCamera();
    MakeSprite("Stage", "Wide", {});
    Engine::GameObject& canvas = MakeScaledCanvas();
    MakeRect(canvas, "Under", 0, 0, 100, 100)
        .AddComponent<Engine::Image>()
        .SetSprite(SpriteNamed("Tall"));
    Engine::GameObject& panel = MakeRect(canvas, "Panel", 0, 0, 960, 540);
    auto& cover = panel.AddComponent<Engine::Image>();
    cover.SetColor({0.1f, 0.05f, 0.1f, 1});
    MakeRect(canvas, "Title", 100, 100, 100, 100)
        .AddComponent<Engine::Image>()
        .SetSprite(SpriteNamed("Wide"));
    // The full list when nothing is hidden: the stage sprite, the image under the panel, the panel
    // itself as the empty name, then the title.
    const std::vector<std::string> everything{"sheet.png", "other.png", "", "sheet.png"};

    // The panel stays in the list, since it paints the screen; only what comes before it is
    // dropped, and the title after it is kept.
    EXPECT_EQ(Images(Build()), (std::vector<std::string>{"", "sheet.png"}));
    // Even an alpha of 0.98 lets a little of the lower pictures through, so they have to be drawn
    // again.
    cover.SetColor({0.1f, 0.05f, 0.1f, 0.98f});
    EXPECT_EQ(Images(Build()), everything);
    // With the panel out of the way, the short one is the only candidate for hiding anything.
    panel.SetActive(false);
    // It starts one canvas unit up, leaving the lowest two pixel rows uncovered. Created last, it
    // also follows the title, so its empty name ends the list.
    MakeRect(canvas, "Short", 0, 1, 960, 539)
        .AddComponent<Engine::Image>()
        .SetColor({0.1f, 0.05f, 0.1f, 1});
    EXPECT_EQ(Images(Build()),
              (std::vector<std::string>{"sheet.png", "other.png", "sheet.png", ""}));
}

TEST_F(SceneDrawListTest, AWorldSpaceCanvasIsSeenThroughItsCamera) {
    MakeMainCamera();
    Engine::GameObject& canvas = World().CreateObject("WorldCanvas");
    auto& rect = canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>().SetRenderMode(Engine::CanvasRenderMode::WorldSpace);
    rect.SetSizeDelta({200, 100});
    canvas.GetTransform().LocalPosition = {1, 0, 0};
    // At this scale 200 x 100 canvas units are 2 x 1 world units, or 216 x 108 pixels on the
    // screen.
    canvas.GetTransform().LocalScale = {0.01f, 0.01f, 1};
    auto& text = MakeRect(canvas, "Caption", 0, 0, 100, 50).AddComponent<Engine::Text>();
    text.SetText("Chapter");
    text.SetFontSize(50);

    Engine::DrawList list = Build();
    ASSERT_EQ(list.Commands.size(), 1u);
    // The canvas's bottom-left corner is a unit left and half a unit below its centre at (1, 0).
    const DrawCommand& caption = list.Commands[0];
    // The canvas corner is at (0, -0.5) in the world, which is (960, 594) on the screen. The
    // caption's 100 x 50 units are 108 x 54 pixels, so its top is at 594 - 54 = 540.
    ExpectRect(caption.Target, {960, 540, 108, 54});
    // The text shrinks with the canvas and grows with the camera: 50 * 0.01 * 108 = 54.
    EXPECT_NEAR(caption.FontSize, 54, 1e-3);
}

TEST_F(SceneDrawListTest, ABorderedSpriteIsNineSlicedItsBorderSizedByTheCanvas) {
    Engine::GameObject& canvas = MakeScaledCanvas();
    Engine::GameObject& card = MakeRect(canvas, "Card", 10, 20, 300, 100);
    card.AddComponent<Engine::Image>().SetSprite(SpriteNamed("Card"));
    struct Case {
        const char* Name;
        float ReferencePixelsPerUnit;
        float Mirror;
        // The top-left piece: where it lands and what of the picture it shows.
        DrawRect Corner;
        DrawRect Source;
    };
    // The card covers 600 x 200 pixels from (20, 840). A border pixel is 100 / 200 canvas
    // units, and a canvas unit two pixels: one pixel by default.
    const Case cases[] = {
        {"at the reference", 100, 1, {20, 840, 20, 8}, {100, 24, 20, 8}},
        {"a larger reference", 400, 1, {20, 840, 80, 32}, {100, 24, 20, 8}},
        {"mirrored: the right border on the left", 100, -1, {20, 840, 12, 8}, {152, 24, 12, 8}},
    };
    for (const Case& c : cases) {
        canvas.GetComponent<Engine::Canvas>()->SetReferencePixelsPerUnit(c.ReferencePixelsPerUnit);
        card.GetTransform().LocalScale = {c.Mirror, 1, 1};
        if (c.Mirror < 0) {
            // The negative scale turns the card over to the left of its pivot; moving it right by
            // its width, 10 + 300 = 310, puts it back over the same pixels. This is the last case,
            // so the position need not be restored.
            card.GetComponent<Engine::RectTransform>()->SetAnchoredPosition({310, 20});
        }
        Engine::DrawList list = Build();
        ASSERT_EQ(list.Commands.size(), 9u) << c.Name;
        const DrawCommand& corner = list.Commands.front();
        ExpectRect(corner.Target, c.Corner);
        ExpectRect(corner.Source, c.Source);
        EXPECT_EQ(corner.FlipX, c.Mirror < 0) << c.Name;
        EXPECT_EQ(corner.ImageFile.filename(), "ui.png") << c.Name;
        // The last piece is the bottom-right corner, held against the card's far edges at 620 and
        // 1040. By default it is 12 x 4 at (608, 1036); mirrored, the left border of 20 takes its
        // place and starts at 600.
        ExpectRect(list.Commands.back().Target,
                   {620 - (c.Mirror < 0 ? 20 : 12) * c.ReferencePixelsPerUnit / 100,
                    1040 - 4 * c.ReferencePixelsPerUnit / 100,
                    (c.Mirror < 0 ? 20 : 12) * c.ReferencePixelsPerUnit / 100,
                    4 * c.ReferencePixelsPerUnit / 100});
    }
}

}  // namespace
}  // namespace EngineTests
