/*
 * Checks scene effects by the colours of chosen pixels in a captured picture, and particle systems
 * by their counts and vertex positions. The fixture's scene is built while world.Load runs, and
 * plain pointers to its components are kept for the tests. A test changes a component, plays at
 * least one frame so that the change gets drawn, then reads pixels through shot. Points given in
 * world units are projected by the scene's own camera. The particle tests take no pictures: they
 * build worlds of their own and read the component directly.
 */
#include "UiFixtures.h"
#include "platform/scene3d/Animator.h"
#include "platform/scene3d/BoxRenderer.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/HighlightEffect.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/ParticleSystem.h"
#include "platform/scene3d/ProgressIndicator.h"
#include "platform/scene3d/QuadRenderer.h"
#include "platform/testing/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::ParticleSettings;
using engine::ParticleSystem;
using engine::Vector3;
using engine::testing::Pixel;
using engine::testing::Screenshot;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
const Color kSky { 0, 0, 0.4f, 1 };
// Computed from kSky during static initialisation, so it has to stay below it.
const Pixel kSkyPixel = Pixel::Of(kSky);

// A camera 5 units in front of the origin; a grey box in the middle with the highlight on it, a
// light to the left, a progress ring to the right, each far enough from the others that their
// pixels do not meet.
class EffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Attached before the scene loads, because tests read pixels right after SetUp without
        // playing a frame first.
        auto attached = Screenshot::Attach(world.GetRuntime(), kWidth, kHeight);
        ASSERT_TRUE(attached) << attached.Error();
        shot = attached.Value();
        // This builder runs during the Load below and fills the fixture's pointers, which are null
        // until then.
        world.Scenes().Register("Effects", [this](engine::Scene& scene) {
            engine::Object& cameraObject = scene.CreateObject("Camera");
            cameraObject.SetLocalPosition({ 0, 0, -5 });
            camera = &cameraObject.AddComponent<engine::Camera>();
            camera->SetBackgroundColor(kSky);

            engine::Object& model = scene.CreateObject("Model");
            model.AddComponent<engine::BoxRenderer>().SetColor({ 0.5f, 0.5f, 0.5f, 1 });
            highlight = &model.AddComponent<engine::HighlightEffect>();
            highlight->SetWidth(0.3f);

            engine::Object& lamp = scene.CreateObject("Light");
            lamp.SetLocalPosition({ -2.3f, 1.2f, 0 });
            light = &lamp.AddComponent<engine::Light>();
            light->SetRange(0.5f);
            // Off at the start, so that a test can first see bare sky where the glow will be.
            light->SetEnabled(false);

            ringObject = &scene.CreateObject("Progress");
            ringObject->SetLocalPosition({ 2.3f, 1.2f, 0 });
            ring = &ringObject->AddComponent<engine::ProgressIndicator>();
            ring->SetRadius(0.6f, 0.2f);
            animator = &ringObject->AddComponent<engine::Animator>();
        });
        world.Load("Effects");
    }

    // Projects a world point with the scene's camera and reads the captured pixel it falls in; the
    // casts drop the fraction. It shows the last drawn frame, so a change needs a world.Play
    // before it is visible here.
    Pixel At(Vector3 worldPoint)
    {
        Vector3 screen = camera->WorldToScreenPoint(worldPoint);
        return shot->At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    engine::testing::TestWorld world;
    std::shared_ptr<Screenshot> shot;
    // These pointers own nothing. They refer to objects of the loaded scene and hold only as long
    // as that scene does.
    engine::Camera* camera { nullptr };
    engine::HighlightEffect* highlight { nullptr };
    engine::Light* light { nullptr };
    engine::Object* ringObject { nullptr };
    engine::ProgressIndicator* ring { nullptr };
    engine::Animator* animator { nullptr };
};

TEST_F(EffectsTest, ALightGlowsOnlyWhileEnabled)
{
    const Vector3 lamp { -2.3f, 1.2f, 0 };
    EXPECT_EQ(At(lamp), kSkyPixel);
    light->SetEnabled(true);
    world.Play(1);
    Pixel centre = At(lamp);
    EXPECT_GT(centre.r, 200) << engine::testing::ToString(centre);
    EXPECT_GT(centre.g, 190) << engine::testing::ToString(centre);
    // The glow fades out towards its range.
    Pixel halfway = At(lamp + Vector3 { 0.3f, 0, 0 });
    // 0.3 is 60% of the 0.5 range, so the glow must be weaker than at the centre but still add red
    // to a sky that has none. At 0.6, past the range, the sky must be exactly unchanged.
    EXPECT_LT(halfway.r, centre.r);
    EXPECT_GT(halfway.r, kSkyPixel.r);
    EXPECT_EQ(At(lamp + Vector3 { 0.6f, 0, 0 }), kSkyPixel);
    light->SetEnabled(false);
    world.Play(1);
    EXPECT_EQ(At(lamp), kSkyPixel);
}

TEST_F(EffectsTest, TheHighlightDrawsARimAroundTheShapeAndLeavesItsFaceAlone)
{
    // The box's front face (0.5 from its centre, 4.5 from the camera) ends 23 pixels from the
    // middle; the rim reaches a few pixels past it.
    Vector3 edge = camera->WorldToScreenPoint({ 0.5f, 0, -0.5f });
    int rimX = static_cast<int>(edge.x) + 2;
    // The middle of the picture, where the camera looks straight at the box. It is kept before the
    // highlight goes on, to compare the face with afterwards.
    Pixel face = shot->At(160, 120);
    EXPECT_TRUE(shot->At(rimX, 120).Near(kSkyPixel, 2)) << "off: nothing around the box";
    highlight->SetHighlighted(true);
    world.Play(1);
    // The picture is for looking at; the outcome of saving it does not decide the test.
    shot->SavePng(Screenshot::OutputPath(SG_BUILD_DIR, "effects-highlight")).IsOk();
    EXPECT_TRUE(shot->At(rimX, 120).Near(Pixel::Of(highlight->OutlineColor()), 2))
        << engine::testing::ToString(shot->At(rimX, 120));
    EXPECT_TRUE(shot->At(160, 120).Near(face, 2)) << "the face is still the box's";
    // Adding 2 moves off the top edge because screen y grows upwards here: 120 + 23 + 2 = 145.
    EXPECT_TRUE(shot->At(160, static_cast<int>(camera->WorldToScreenPoint({ 0, 0.5f, -0.5f }).y) + 2)
                    .Near(Pixel::Of(highlight->OutlineColor()), 2))
        << "above it too";
}

TEST_F(EffectsTest, APicturesRimFollowsItsFigureNotItsSquare)
{
    // A picture whose left half is a figure and whose right half is see-through, below the box.
    auto picture = std::make_shared<engine::Texture>();
    picture->width = 8;
    picture->height = 4;
    // All zero bytes, alpha included, so the right half stays see-through when the loop paints
    // columns 0 to 3.
    picture->pixels.assign(8 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            // Rows are 8 texels of 4 bytes, so x = 3, y = 1 starts at byte (8 + 3) * 4 = 44.
            uint8_t* pixel = &picture->pixels[static_cast<size_t>((y * 8 + x) * 4)];
            pixel[0] = 40;
            pixel[1] = 160;
            pixel[2] = 40;
            pixel[3] = 255;
        }
    }
    engine::Object& object = world.GetRuntime().CreateObject("Picture");
    object.SetLocalPosition({ 0, -1.6f, 0 });
    auto& quad = object.AddComponent<engine::QuadRenderer>();
    // The picture spans x from -0.5 to 0.5, so the figure fills -0.5 to 0. Its height of 0.5
    // around y = -1.6 keeps it clear of the box, which ends at -0.5.
    quad.SetSize({ 1, 0.5f });
    quad.SetSprite(engine::Sprite::Whole(picture));
    auto& outline = object.AddComponent<engine::HighlightEffect>();
    outline.SetWidth(0.3f);
    outline.SetHighlighted(true);
    world.Play(1);
    shot->SavePng(Screenshot::OutputPath(SG_BUILD_DIR, "effects-highlight-picture")).IsOk();
    const Pixel rim = Pixel::Of(outline.OutlineColor());
    EXPECT_TRUE(At({ -0.25f, -1.6f, 0 }).Near(Pixel { 40, 160, 40, 255 }, 3)) << "the figure itself";
    // Grown by 30% about the middle, the figure's rim reaches 0.15 past its left edge.
    EXPECT_TRUE(At({ -0.58f, -1.6f, 0 }).Near(rim, 3)) << engine::testing::ToString(At({ -0.58f, -1.6f, 0 }));
    EXPECT_TRUE(At({ 0.3f, -1.6f, 0 }).Near(kSkyPixel, 3))
        << "no rim where the picture is see-through: " << engine::testing::ToString(At({ 0.3f, -1.6f, 0 }));
    // Grown by 30%, the whole square would reach 0.65, so a rim made from the square instead of
    // the figure would show at 0.58.
    EXPECT_TRUE(At({ 0.58f, -1.6f, 0 }).Near(kSkyPixel, 3));
}

TEST_F(EffectsTest, TheProgressRingFillsClockwiseAfterItsTriggerAndEmptiesWhenHidden)
{
    const Vector3 centre { 2.3f, 1.2f, 0 };
    // Both points lie on the ring, 0.5 from its centre. Going clockwise from the top, the right
    // one is a quarter of the way round and the left one three quarters, so a fill of 0.55 covers
    // the first and not the second.
    const Vector3 right = centre + Vector3 { 0.5f, 0, 0 };
    const Vector3 left = centre - Vector3 { 0.5f, 0, 0 };
    const Pixel full = Pixel::Of(ring->GetColor());
    world.Play(30);
    EXPECT_EQ(ring->Fill(), 0) << "nothing fills it without the trigger";
    // The colour of the empty track, kept to recognise the unfilled part later.
    Pixel track = At(left);
    EXPECT_FALSE(track.Near(full, 20));
    EXPECT_FALSE(track.Near(kSkyPixel, 2)) << "the empty track still shows";

    animator->SetTrigger("GazeAt");
    world.Play(33); // 0.55 s of the 1 s fill
    EXPECT_NEAR(ring->Fill(), 0.55f, 0.02f);
    EXPECT_FALSE(animator->IsTriggerSet("GazeAt")) << "the ring takes the trigger";
    EXPECT_TRUE(At(right).Near(full, 3)) << "the right half is filled";
    EXPECT_TRUE(At(left).Near(track, 3)) << "the left half is not yet";
    // 33 + 40 frames of 1/60 s make about 1.22 s, more than the 1 s fill, so the fill must stop at
    // exactly 1.
    world.Play(40);
    EXPECT_EQ(ring->Fill(), 1);
    EXPECT_FALSE(ring->IsFilling());
    EXPECT_TRUE(At(left).Near(full, 3));
    shot->SavePng(Screenshot::OutputPath(SG_BUILD_DIR, "effects-progress-full")).IsOk();

    // Hiding the object empties the ring. The trigger was already taken, so the frame after
    // showing it again must not start a new fill.
    ringObject->SetActive(false);
    ringObject->SetActive(true);
    world.Play(1);
    EXPECT_EQ(ring->Fill(), 0);
}

TEST(ParticleSystemTest, FireworksBurstWhilePlayingAndDieOutAfterStop)
{
    engine::testing::TestWorld world;
    ParticleSystem* effect = nullptr;
    world.Scenes().Register("S", [&](engine::Scene& scene) {
        effect = &scene.CreateObject("Fireworks").AddComponent<ParticleSystem>(ParticleSettings::Fireworks());
    });
    world.Load("S");
    const ParticleSettings& settings = effect->Settings();
    ASSERT_TRUE(effect->IsPlaying()) << "shown: it plays by itself";
    EXPECT_EQ(effect->ParticleCount(), static_cast<size_t>(settings.burstCount)) << "a first burst at once";
    // Just past one interval, so exactly one more burst is due. The count of two full bursts also
    // needs the first one's particles to be still alive.
    world.PlaySeconds(settings.burstIntervalSeconds + 0.05);
    EXPECT_EQ(effect->ParticleCount(), static_cast<size_t>(2 * settings.burstCount));

    effect->Stop();
    size_t before = effect->ParticleCount();
    world.Play(2);
    EXPECT_LE(effect->ParticleCount(), before) << "no new particles once stopped";
    // Stopping lets living particles run out. 1.25 lifetimes is a little more than the longest
    // life of 1.2, so none can be left.
    world.PlaySeconds(settings.lifetimeSeconds * 1.25);
    EXPECT_EQ(effect->ParticleCount(), 0u) << "each lives at most 1.2 lifetimes";
    EXPECT_FALSE(effect->IsAlive());

    // Playing again bursts at once, before a frame is played, and Clear removes the particles
    // without waiting for them to age.
    effect->Play();
    EXPECT_GT(effect->ParticleCount(), 0u);
    effect->Clear();
    EXPECT_EQ(effect->ParticleCount(), 0u);
}

TEST(ParticleSystemTest, SparklesEmitAtTheirRateOnTheRandomNumbersOfTheirSeed)
{
    ParticleSettings settings = ParticleSettings::Sparkles();
    // Far longer than the simulated time, so no particle dies and the count equals the number
    // emitted.
    settings.lifetimeSeconds = 100;
    settings.playOnEnable = false;
    // Copied after the two changes above, so that the seed is the sole difference.
    ParticleSettings otherSeed = settings;
    otherSeed.seed = settings.seed + 1;
    ParticleSystem* effects[3] {};
    engine::testing::TestWorld world;
    world.Scenes().Register("S", [&](engine::Scene& scene) {
        effects[0] = &scene.CreateObject("A").AddComponent<ParticleSystem>(settings);
        effects[1] = &scene.CreateObject("B").AddComponent<ParticleSystem>(settings);
        effects[2] = &scene.CreateObject("C").AddComponent<ParticleSystem>(otherSeed);
    });
    world.Load("S");
    world.Play(10);
    EXPECT_EQ(effects[0]->ParticleCount(), 0u) << "not shown by itself";
    std::vector<engine::WorldMesh> meshes[3];
    for (int e = 0; e < 3; ++e)
    {
        effects[e]->Play();
        // Stepped by hand, 4 * 0.5 s = 2 s for each effect, which at 24 a second gives 48.
        for (int i = 0; i < 4; ++i)
        {
            effects[e]->Simulate(0.5f);
        }
        EXPECT_EQ(effects[e]->ParticleCount(), 48u) << "24 a second";
        effects[e]->AppendMeshes(meshes[e]);
        ASSERT_EQ(meshes[e].size(), 1u);
    }
    // Compares exactly, without a tolerance: the same seed must repeat the same positions. The
    // loop stops at the shorter list and the sizes are compared last, so lists of unequal length
    // count as different.
    auto samePlaces = [&](int x, int y) {
        const auto& a = meshes[x][0].vertices;
        const auto& b = meshes[y][0].vertices;
        for (size_t v = 0; v < a.size() && v < b.size(); ++v)
        {
            if (!(a[v].position == b[v].position))
            {
                return false;
            }
        }
        return a.size() == b.size();
    };
    EXPECT_TRUE(samePlaces(0, 1)) << "the same seed gives the same stars";
    EXPECT_FALSE(samePlaces(0, 2)) << "another seed gives others";
}

} // namespace
