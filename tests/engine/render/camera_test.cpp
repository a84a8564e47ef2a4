#include <gtest/gtest.h>

#include <vector>

#include "engine/render/camera_draw_root.h"
#include "render_test.h"

namespace {

class CameraTest : public render_test::RenderTest {};

using engine::Color32;
using render_test::Near;

const Color32 kRed{255, 0, 0, 255};
const Color32 kBlack{0, 0, 0, 255};

struct PlacementCase {
    int width, height;       // screen
    engine::Rect viewport;   // normalised
    float size;              // orthographic size
    engine::Vector3 centre;  // of a 1 x 1 red sprite
    int x0, y0, x1, y1;      // expected covered pixels, inclusive, y from the bottom
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " size " << c.size;
}

class QuadPlacement : public render_test::RenderTest, public ::testing::WithParamInterface<PlacementCase> {
protected:
    void SetUp() override { OpenDevice(GetParam().width, GetParam().height); }
};

TEST_P(QuadPlacement, CoversExactlyTheExpectedPixels) {
    const PlacementCase& c = GetParam();
    auto& camera = MakeCamera(c.size);
    camera.rect = c.viewport;
    MakeSprite(kRed, c.centre, 1.0f);
    auto frame = Frame();
    ASSERT_TRUE(frame);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            bool inside = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
            ASSERT_EQ(At(*frame, x, y), inside ? kRed : kBlack) << "pixel " << x << ", " << y;
        }
}

// 64 x 64 with size 4: 8 pixels per unit; the unit quad at the origin covers 28..35.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuadPlacement,
    ::testing::Values(PlacementCase{64, 64, {0, 0, 1, 1}, 4, {0, 0, 0}, 28, 28, 35, 35},
                      PlacementCase{64, 64, {0, 0, 1, 1}, 4, {1, 2, 0}, 36, 44, 43, 51},
                      // The left half of the screen: 32 x 64, still 8 px per unit.
                      PlacementCase{64, 64, {0, 0, 0.5f, 1}, 4, {0, 0, 0}, 12, 28, 19, 35},
                      // A wide screen: 128 x 32 with size 2 gives 8 px per unit.
                      PlacementCase{128, 32, {0, 0, 1, 1}, 2, {0, 0, 0}, 60, 12, 67, 19},
                      // Upper-right quarter viewport.
                      PlacementCase{64, 64, {0.5f, 0.5f, 0.5f, 0.5f}, 2, {0, 0, 0}, 44, 44, 51, 51}));

TEST_F(CameraTest, ClearModesAndViewportsLeaveTheRestAlone) {
    auto& back = MakeCamera(4, engine::Color::blue());
    back.depth = 0;
    auto& front = MakeCamera(4, engine::Color::green());
    front.depth = 1;
    front.rect = {0.5f, 0, 0.5f, 1};
    auto frame = Frame();
    EXPECT_EQ(At(*frame, 10, 10), Color32(0, 0, 255, 255));
    EXPECT_EQ(At(*frame, 50, 10), Color32(0, 255, 0, 255));

    front.clearFlags = engine::CameraClearFlags::Nothing;
    frame = Frame();
    EXPECT_EQ(At(*frame, 50, 10), Color32(0, 0, 255, 255));
}

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    OpenDevice(200, 100);
    auto& camera = MakeCamera(5);
    camera.transform().setPosition({3, 1, -10});
    // Half height 5 over 100 pixels: 10 pixels per unit, the camera's centre at pixel (100, 50).
    engine::Vector3 screen = camera.WorldToScreenPoint({4, 3, 0});
    EXPECT_NEAR(screen.x, 110, 1e-3);
    EXPECT_NEAR(screen.y, 70, 1e-3);
    EXPECT_NEAR(screen.z, 10, 1e-3);
    engine::Vector3 world = camera.ScreenToWorldPoint({0, 0, 10});
    EXPECT_NEAR(world.x, 3 - 10, 1e-3);
    EXPECT_NEAR(world.y, 1 - 5, 1e-3);
    EXPECT_NEAR(world.z, 0, 1e-3);
    engine::Vector3 viewport = camera.WorldToViewportPoint({3, 1, 5});
    EXPECT_NEAR(viewport.x, 0.5, 1e-4);
    EXPECT_NEAR(viewport.y, 0.5, 1e-4);

    camera.orthographic = false;
    camera.fieldOfView = 90;
    engine::Vector3 p{5, 2, 10};
    engine::Vector3 back = camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
    EXPECT_NEAR(back.z, p.z, 1e-3);
}

TEST_F(CameraTest, PerspectiveCameraDrawsWhereItsConversionSays) {
    auto& camera = MakeCamera();
    camera.orthographic = false;
    camera.fieldOfView = 60;
    auto& sprite = MakeSprite(kRed, {1, 0.5f, 2}, 0.5f);
    auto frame = Frame();
    engine::Vector3 s = camera.WorldToScreenPoint(sprite.transform().position());
    EXPECT_EQ(At(*frame, int(s.x), int(s.y)), kRed);
    EXPECT_EQ(At(*frame, 2, 2), kBlack);
}

TEST_F(CameraTest, ReopenedDeviceRemakesItsGpuObjects) {
    MakeCamera(4);
    MakeSprite(kRed, {0, 0, 0});
    EXPECT_EQ(At(*Frame(), 32, 32), kRed);
    engine::RenderDevice::Close();
    EXPECT_EQ(module->CaptureFrame(), nullptr);
    game.Step(1);  // nothing to draw on, nothing breaks
    ASSERT_TRUE(engine::RenderDevice::OpenHeadless(64, 64));
    EXPECT_EQ(At(*Frame(), 32, 32), kRed);
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneElseTheFirst) {
    auto& first = MakeCamera();
    auto& second = MakeCamera();
    EXPECT_EQ(engine::Camera::main(), &first);
    second.gameObject().setTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(), &second);
    second.setEnabled(false);
    EXPECT_EQ(engine::Camera::main(), &first);
}

TEST_F(CameraTest, CullingMaskLeavesOutOtherLayers) {
    auto& camera = MakeCamera(4);
    auto& sprite = MakeSprite(kRed, {0, 0, 0});
    sprite.gameObject().setLayer(5);
    camera.cullingMask = ~(1u << 5);
    EXPECT_EQ(At(*Frame(), 32, 32), kBlack);
    camera.cullingMask = 1u << 5;
    EXPECT_EQ(At(*Frame(), 32, 32), kRed);
}

TEST_F(CameraTest, CameraRendersOnceIntoItsTargetOnRequest) {
    auto target = engine::RenderTexture::Create(16, 16, 24);
    auto& camera = MakeCamera(4, engine::Color::green());
    camera.targetTexture = target;
    camera.setEnabled(false);
    MakeSprite(kRed, {0, 0, 0}, 1.0f);
    camera.Render();
    auto pixels = target->ReadToTexture();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(At(*pixels, 8, 8), kRed);
    EXPECT_EQ(At(*pixels, 0, 0), Color32(0, 255, 0, 255));
    // A switched-off camera does not draw into the screen.
    EXPECT_EQ(At(*Frame(), 32, 32), kBlack);
}

// A camera that draws into a texture draws before the screen's cameras, whatever its depth: the
// screen shows the picture of the same frame.
TEST_F(CameraTest, TheScreenShowsTheTexturesOfCamerasDrawnInTheSameFrame) {
    auto target = engine::RenderTexture::Create(16, 16, 24);
    auto& screen = MakeCamera(4);
    screen.depth = 0;
    auto& pictures = MakeCamera(4, engine::Color::green());
    pictures.depth = 5;
    pictures.cullingMask = 0;
    pictures.targetTexture = target;
    auto& view = engine::GameObject::Create("View");
    view.AddComponent<engine::SpriteRenderer>().sprite =
        engine::Sprite::Create(target, {0, 0, 16, 16}, {0.5f, 0.5f}, 4.0f);
    EXPECT_EQ(At(*Frame(), 32, 32), Color32(0, 255, 0, 255));
    for (const engine::Color background : {engine::Color::blue(), engine::Color::red()}) {
        pictures.backgroundColor = background;
        EXPECT_EQ(At(*Frame(), 32, 32), background.ToColor32());
    }
    EXPECT_EQ(At(*Frame(), 2, 2), kBlack);
}

// A part of the world kept to the camera limited to it is left undrawn by the cameras limited to
// no part, and drawn by them again once the limit is lifted.
TEST_F(CameraTest, APartKeptToItsCameraIsLeftOutByTheOtherCameras) {
    const Color32 kBlue{0, 0, 255, 255};
    auto target = engine::RenderTexture::Create(64, 64, 24);
    auto& screen = MakeCamera(4);
    auto& own = MakeCamera(4);
    own.targetTexture = target;
    auto& part = engine::GameObject::Create("Part");
    auto& inside = MakeSprite(kRed, {-2, 0, 0}, 2.0f);
    inside.transform().SetParent(&part.transform(), true);
    MakeSprite(kBlue, {2, 0, 0}, 2.0f);
    engine::LimitCameraDrawing(own, &part.transform(), true);
    auto frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(At(*frame, 16, 32), kBlack);
    EXPECT_EQ(At(*frame, 48, 32), kBlue);
    auto picture = target->ReadToTexture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(At(*picture, 16, 32), kRed);
    EXPECT_EQ(At(*picture, 48, 32), kBlack);
    EXPECT_EQ(engine::RenderModule::Get().DrawingOrder(screen).size(), 1u);

    engine::LimitCameraDrawing(own, nullptr);
    frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(At(*frame, 16, 32), kRed);
    EXPECT_EQ(At(*frame, 48, 32), kBlue);
}

// A camera limited to one part of the world draws only what lies at or under that part's root,
// and the whole world again once the limit is lifted.
TEST_F(CameraTest, ALimitedCameraDrawsOnlyThePartOfTheWorldUnderItsRoot) {
    const Color32 kBlue{0, 0, 255, 255};
    auto& camera = MakeCamera(4);
    auto& part = engine::GameObject::Create("Part");
    auto& inside = MakeSprite(kRed, {-2, 0, 0}, 2.0f);
    inside.transform().SetParent(&part.transform(), true);
    auto& outside = MakeSprite(kBlue, {2, 0, 0}, 2.0f);
    engine::LimitCameraDrawing(camera, &part.transform());
    EXPECT_EQ(engine::CameraDrawingRoot(camera), &part.transform());
    auto limited = Frame();
    ASSERT_TRUE(limited);
    EXPECT_EQ(At(*limited, 16, 32), kRed);
    EXPECT_EQ(At(*limited, 48, 32), kBlack);
    EXPECT_EQ(engine::RenderModule::Get().DrawingOrder(camera), std::vector<engine::Renderer*>{&inside});

    engine::LimitCameraDrawing(camera, nullptr);
    EXPECT_EQ(engine::CameraDrawingRoot(camera), nullptr);
    auto whole = Frame();
    ASSERT_TRUE(whole);
    EXPECT_EQ(At(*whole, 16, 32), kRed);
    EXPECT_EQ(At(*whole, 48, 32), kBlue);
    EXPECT_EQ(engine::RenderModule::Get().DrawingOrder(camera).size(), 2u);
    (void)outside;
}

}  // namespace
