#include "UiFixtures.h"
#include "platform/scene3d/BackgroundImage.h"
#include "platform/scene3d/BoxRenderer.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/QuadRenderer.h"
#include "platform/scene3d/SpriteRenderer.h"
#include "platform/testing/TestWorld.h"
#include "platform/xr/Stereo.h"
#include "platform/xr/XRManagement.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Vector3;
using engine::testing::Pixel;
using engine::testing::Screenshot;
using sgtest::PixelNear;
using sgtest::Rgb;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
const Color kSky { 0, 0, 0.4f, 1 };
const Pixel kSkyPixel = Pixel::Of(kSky);
const Pixel kRed = Rgb(255, 0, 0);
const Pixel kGreen = Rgb(0, 255, 0);

// A camera 5 units in front of the origin, looking at it, and a 2 x 2 quad at the origin whose
// texture is red on its left half and green on its right half.
class SceneRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto attached = Screenshot::Attach(world.GetRuntime(), kWidth, kHeight);
        ASSERT_TRUE(attached) << attached.Error();
        shot = attached.Value();
        world.Scenes().Register("3D", [this](engine::Scene& scene) {
            engine::Object& cameraObject = scene.CreateObject("Camera");
            cameraObject.SetLocalPosition({ 0, 0, -5 });
            camera = &cameraObject.AddComponent<engine::Camera>();
            camera->SetBackgroundColor(kSky);
            engine::Object& quadObject = scene.CreateObject("Quad");
            quad = &quadObject.AddComponent<engine::QuadRenderer>();
            quad->SetSize({ 2, 2 });
            quad->SetSprite(engine::Sprite::Whole(sgtest::MakeTexture(8, 8, { 1, 0, 0, 1 }, { 0, 1, 0, 1 })));
        });
        world.Load("3D");
    }

    // The leftmost red pixel on row y between x0 and x1; -1 when none.
    int FirstRed(int y, int x0, int x1)
    {
        for (int x = x0; x < x1; ++x)
        {
            if (shot->At(x, y).Near(kRed, 40))
            {
                return x;
            }
        }
        return -1;
    }

    engine::testing::TestWorld world;
    std::shared_ptr<Screenshot> shot;
    engine::Camera* camera { nullptr };
    engine::QuadRenderer* quad { nullptr };
};

TEST_F(SceneRenderTest, PerspectiveQuadLandsWhereTheProjectionSays)
{
    shot->SavePng(Screenshot::OutputPath(SG_BUILD_DIR, "scene-quad")).IsOk();
    // Half the view's height at 5 units is 5 tan 30 = 2.887: the quad's half side of 1 is
    // 0.3464 of half the screen, 41.6 pixels around the centre each way.
    Vector3 corner = camera->WorldToScreenPoint({ 1, 1, 0 });
    EXPECT_NEAR(corner.x, 160 + 41.57, 0.05);
    EXPECT_NEAR(corner.y, 120 + 41.57, 0.05);
    EXPECT_NEAR(corner.z, 5, 1e-4);
    EXPECT_TRUE(PixelNear(*shot, 125, 120, kRed));
    EXPECT_TRUE(PixelNear(*shot, 155, 155, kRed));
    EXPECT_TRUE(PixelNear(*shot, 165, 85, kGreen));
    EXPECT_TRUE(PixelNear(*shot, 195, 120, kGreen));
    for (auto [x, y] : { std::pair { 114, 120 }, { 206, 120 }, { 160, 166 }, { 160, 74 } })
    {
        EXPECT_TRUE(PixelNear(*shot, x, y, kSkyPixel)) << x << ", " << y;
    }
    EXPECT_NEAR(FirstRed(120, 0, kWidth), 118.4, 1.5);
}

TEST_F(SceneRenderTest, StereoDrawsEachEyeInItsHalfFromItsOwnPosition)
{
    auto stereo = std::make_shared<engine::Stereo>();
    world.GetRuntime().SetFacility(stereo);
    stereo->SetEnabled(true);
    world.Play(1);
    shot->SavePng(Screenshot::OutputPath(SG_BUILD_DIR, "scene-stereo")).IsOk();
    EXPECT_EQ(shot->Stats().cameraPasses, 2);
    // Each eye sees the quad in the middle of its half, squeezed to the half's aspect.
    for (int origin : { 0, 160 })
    {
        EXPECT_TRUE(PixelNear(*shot, origin + 60, 120, kRed)) << origin;
        EXPECT_TRUE(PixelNear(*shot, origin + 100, 120, kGreen)) << origin;
        EXPECT_TRUE(PixelNear(*shot, origin + 30, 120, kSkyPixel)) << origin;
        EXPECT_TRUE(PixelNear(*shot, origin + 130, 120, kSkyPixel)) << origin;
    }
    // Eyes a unit apart: the left eye, 0.5 to the left, sees the quad 20.8 pixels right of its
    // half's middle; the right eye as far to the left.
    stereo->SetEyeSeparation(1);
    world.Play(1);
    int leftEye = FirstRed(120, 0, 160);
    int rightEye = FirstRed(120, 160, 320) - 160;
    EXPECT_NEAR(leftEye - rightEye, 41.6, 3);
    EXPECT_NEAR(leftEye, 38.4 + 20.8, 2);

    stereo->SetEnabled(false);
    world.Play(1);
    EXPECT_EQ(shot->Stats().cameraPasses, 1);
    EXPECT_TRUE(PixelNear(*shot, 125, 120, kRed));
}

TEST_F(SceneRenderTest, RunningXrSubsystemsTurnStereoOn)
{
    auto* xr = world.GetRuntime().GetFacility<engine::XRManagement>();
    ASSERT_NE(xr, nullptr);
    auto init = xr->InitializeLoader();
    world.Play(1);
    ASSERT_TRUE(xr->HasActiveLoader());
    xr->StartSubsystems();
    world.Play(1);
    EXPECT_EQ(shot->Stats().cameraPasses, 2);
    EXPECT_TRUE(PixelNear(*shot, 60, 120, kRed));
    camera->SetTargetEye(engine::StereoTargetEye::None);
    world.Play(1);
    EXPECT_EQ(shot->Stats().cameraPasses, 1);
    xr->StopSubsystems();
}

TEST_F(SceneRenderTest, NearerTrianglesCoverFartherOnesWhateverTheOrder)
{
    // Made after the quad but farther away, and a nearer one made before it would be the same.
    engine::Object& back = world.GetRuntime().CreateObject("Back");
    back.SetLocalPosition({ 0, 0, 3 });
    auto& wall = back.AddComponent<engine::QuadRenderer>();
    wall.SetSize({ 20, 20 });
    wall.SetColor({ 1, 1, 0, 1 });
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 125, 120, kRed));
    EXPECT_TRUE(PixelNear(*shot, 60, 120, Rgb(255, 255, 0)));

    back.SetLocalPosition({ 0, 0, -1 });
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 125, 120, Rgb(255, 255, 0)));
}

TEST_F(SceneRenderTest, BoxShowsOnlyItsFacesTowardsTheCamera)
{
    quad->SetEnabled(false);
    engine::Object& object = world.GetRuntime().CreateObject("Box");
    auto& box = object.AddComponent<engine::BoxRenderer>();
    box.SetColor(Color::White());
    world.Play(1);
    // Head-on, the front face is the only one facing the camera: two triangles.
    EXPECT_EQ(shot->Stats().triangles, 2);
    // The front face is lit at 0.55 + 0.45 * 0.505 of white.
    EXPECT_TRUE(PixelNear(*shot, 160, 120, Rgb(198, 198, 198), 3));

    object.SetLocalRotation(engine::Quaternion::Euler(20, 35, 0));
    world.Play(1);
    shot->SavePng(Screenshot::OutputPath(SG_BUILD_DIR, "scene-box")).IsOk();
    EXPECT_EQ(shot->Stats().triangles, 6);
    EXPECT_FALSE(shot->At(160, 120).Near(kSkyPixel, 10));
}

TEST_F(SceneRenderTest, GeometryBehindTheCameraIsClippedAtTheNearPlane)
{
    // A floor from far behind the camera to far in front of it.
    quad->SetEnabled(false);
    camera->GetObject().SetLocalPosition({ 0, 1, -5 });
    engine::Object& floorObject = world.GetRuntime().CreateObject("Floor");
    floorObject.SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
    auto& floor = floorObject.AddComponent<engine::QuadRenderer>();
    floor.SetSize({ 40, 40 });
    floor.SetColor({ 0, 0.5f, 0, 1 });
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 160, 5, Rgb(0, 128, 0)));
    EXPECT_TRUE(PixelNear(*shot, 10, 5, Rgb(0, 128, 0)));
    EXPECT_TRUE(PixelNear(*shot, 160, 200, kSkyPixel));
}

TEST_F(SceneRenderTest, BackgroundImageFillsTheViewportBehindTheScene)
{
    auto& background = camera->GetObject().AddComponent<engine::BackgroundImage>();
    background.SetTexture(sgtest::MakeTexture(4, 3, { 1, 1, 0, 1 }, { 1, 0, 1, 1 }));
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 5, 120, Rgb(255, 255, 0)));
    EXPECT_TRUE(PixelNear(*shot, 315, 120, Rgb(255, 0, 255)));
    EXPECT_TRUE(PixelNear(*shot, 125, 120, kRed));

    // A wider picture fitted inside leaves bands of the clear colour above and below.
    background.SetTexture(sgtest::MakeTexture(8, 3, { 1, 1, 0, 1 }, { 1, 0, 1, 1 }));
    background.SetFit(engine::BackgroundFit::Fit);
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 5, 5, kSkyPixel));
    EXPECT_TRUE(PixelNear(*shot, 5, 120, Rgb(255, 255, 0)));
}

TEST_F(SceneRenderTest, OrthographicViewportAndLayers)
{
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(2);
    world.Play(1);
    // Two units of half height over 120 pixels: the quad covers 100..220 by 60..180.
    EXPECT_TRUE(PixelNear(*shot, 103, 63, kRed));
    EXPECT_TRUE(PixelNear(*shot, 217, 177, kGreen));
    EXPECT_TRUE(PixelNear(*shot, 97, 120, kSkyPixel));
    EXPECT_TRUE(PixelNear(*shot, 160, 183, kSkyPixel));

    // Only the right half of the screen: nothing drawn on the left, the quad centred on the right.
    camera->SetViewportRect({ 0.5f, 0, 0.5f, 1 });
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 80, 120, Rgb(0, 0, 0)));
    EXPECT_NEAR(camera->WorldToScreenPoint({ 0, 0, 0 }).x, 240, 1e-3);
    EXPECT_TRUE(PixelNear(*shot, 230, 120, kRed));

    quad->GetObject().SetLayer(5);
    camera->SetCullingMask(~(1u << 5));
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 230, 120, kSkyPixel));
}

TEST_F(SceneRenderTest, SpriteRendererUsesPixelsPerUnitAndProjectionOverride)
{
    quad->SetEnabled(false);
    engine::Object& object = world.GetRuntime().CreateObject("Sprite");
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    engine::Sprite picture =
        engine::Sprite::Whole(sgtest::MakeTexture(200, 100, { 1, 0, 0, 1 }, { 0, 1, 0, 1 }));
    picture.pixelsPerUnit = 100;
    sprite.SetSprite(picture);
    EXPECT_EQ(sprite.NaturalSize(), (engine::Vector2 { 2, 1 }));
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 125, 120, kRed));
    EXPECT_TRUE(PixelNear(*shot, 125, 150, kSkyPixel));

    // A wider lens (90 degrees) makes everything smaller.
    camera->SetProjectionOverride(engine::Matrix4::Perspective(90, 4.0f / 3, 0.3f, 1000));
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 125, 120, kSkyPixel));
    EXPECT_TRUE(PixelNear(*shot, 145, 120, kRed));
}

struct ConversionCase
{
    bool orthographic;
    Vector3 cameraPosition;
    engine::Quaternion cameraRotation;
    Vector3 world;
};

class CameraConversionTest : public SceneRenderTest, public ::testing::WithParamInterface<ConversionCase>
{};

TEST_P(CameraConversionTest, ScreenAndWorldRoundTripAndRaysPassThroughThePoint)
{
    const ConversionCase& param = GetParam();
    camera->SetOrthographic(param.orthographic);
    camera->GetObject().SetLocalPosition(param.cameraPosition);
    camera->GetObject().SetLocalRotation(param.cameraRotation);
    Vector3 screen = camera->WorldToScreenPoint(param.world);
    Vector3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, param.world.x, 1e-3);
    EXPECT_NEAR(back.y, param.world.y, 1e-3);
    EXPECT_NEAR(back.z, param.world.z, 1e-3);
    Vector3 viewport = camera->WorldToViewportPoint(param.world);
    Vector3 again = camera->ViewportToScreenPoint(viewport);
    EXPECT_NEAR(again.x, screen.x, 1e-3);
    EXPECT_NEAR(again.y, screen.y, 1e-3);

    engine::Ray ray = camera->ScreenPointToRay({ screen.x, screen.y });
    Vector3 toPoint = param.world - ray.origin;
    float along = Vector3::Dot(toPoint, ray.direction);
    EXPECT_GT(along, 0);
    EXPECT_NEAR((ray.GetPoint(along) - param.world).Length(), 0, 1e-3);
    EXPECT_NEAR(ray.direction.Length(), 1, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraConversionTest,
    ::testing::Values(
        ConversionCase { false, { 0, 0, -5 }, engine::Quaternion::Identity(), { 1, 1, 0 } },
        ConversionCase { false, { 2, 1, -4 }, engine::Quaternion::Euler(10, -20, 5), { -0.5f, 2, 3 } },
        ConversionCase { true, { 0, 0, -5 }, engine::Quaternion::Identity(), { 1.5f, -1, 2 } },
        ConversionCase { true, { 3, 0, 0 }, engine::Quaternion::Euler(0, -90, 0), { -2, 1, 0.5f } }));

TEST_F(SceneRenderTest, MainCameraPrefersTheTaggedOneThenTheLowestDepth)
{
    engine::Object& second = world.GetRuntime().CreateObject("Second");
    auto& other = second.AddComponent<engine::Camera>();
    other.SetDepth(-1);
    EXPECT_EQ(engine::Camera::Main(world.GetRuntime()), &other);
    camera->GetObject().SetTag("MainCamera");
    EXPECT_EQ(engine::Camera::Main(world.GetRuntime()), camera);
}

TEST_F(SceneRenderTest, MainCameraAmongEqualOnesIsTheFirstInTheTreeWhicheverWasEnabledFirst)
{
    engine::Object& second = world.GetRuntime().CreateObject("Second");
    auto& other = second.AddComponent<engine::Camera>();
    // The first camera enabled again after the second: still the first in the tree.
    camera->SetEnabled(false);
    camera->SetEnabled(true);
    EXPECT_EQ(engine::Camera::Main(world.GetRuntime()), camera) << "tree changed since the last frame";
    world.Play(1);
    EXPECT_EQ(engine::Camera::Main(world.GetRuntime()), camera) << "tree order known from the frame";
    // Moved under the second camera's object, the first camera now comes after it.
    camera->GetObject().SetParent(&second);
    EXPECT_EQ(engine::Camera::Main(world.GetRuntime()), &other);
    world.Play(1);
    EXPECT_EQ(engine::Camera::Main(world.GetRuntime()), &other);
    other.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(world.GetRuntime()), camera) << "a disabled camera is never the main one";
}

TEST_F(SceneRenderTest, QuadsAtTheSameDepthOverlapInTreeOrderWhicheverWasEnabledFirst)
{
    // Two quads over the fixture's, both a unit nearer: the later one in the tree is drawn last.
    auto coplanar = [&](const char* name, Color color) -> engine::QuadRenderer& {
        engine::Object& object = world.GetRuntime().CreateObject(name);
        object.SetLocalPosition({ 0, 0, -1 });
        auto& quad = object.AddComponent<engine::QuadRenderer>();
        quad.SetSize({ 1, 1 });
        quad.SetColor(color);
        return quad;
    };
    const Pixel yellow = Rgb(255, 255, 0);
    const Pixel cyan = Rgb(0, 255, 255);
    engine::QuadRenderer& first = coplanar("First", { 1, 1, 0, 1 });
    coplanar("Second", { 0, 1, 1, 1 });
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 160, 120, cyan));

    first.SetEnabled(false);
    world.Play(1);
    first.SetEnabled(true);
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 160, 120, cyan)) << "enabled last, still first in the tree";

    engine::Object& later = world.GetRuntime().CreateObject("Later");
    first.GetObject().SetParent(&later);
    world.Play(1);
    EXPECT_TRUE(PixelNear(*shot, 160, 120, yellow)) << "moved after the second in the tree";
    shot->SavePng(Screenshot::OutputPath(SG_BUILD_DIR, "scene-coplanar-tree-order")).IsOk();
}

} // namespace
