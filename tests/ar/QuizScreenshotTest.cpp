#include "QuizWorld.h"
#include "ar/ARStereoView.h"
#include "platform/media/ResourceStore.h"
#include "platform/scene3d/BackgroundImage.h"
#include "platform/testing/Screenshot.h"
#include "platform/tracking/VirtualCamera.h"
#include "platform/xr/Stereo.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using engine::testing::Pixel;
using engine::testing::Screenshot;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::string Resources()
{
    return std::string(SG_BUILD_DIR) + "/content/resources";
}

// The quiz of the book's first page ("the father"), its answers the father's and the mother's
// pictures, over the virtual camera's picture of that page, full-screen or in the viewer.
class QuizScreenshotTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(Resources() + "/Book/pages.json"))
        {
            GTEST_SKIP() << "the generated book is missing (scripts/generate-content.sh build-tests)";
        }
        lesson = std::make_unique<ar_test::QuizWorld>(
            engine::testing::TestWorldOptions { .contentPath = Resources() });
        auto attached = Screenshot::Attach(lesson->world.GetRuntime(), kWidth, kHeight);
        ASSERT_TRUE(attached) << attached.Error();
        shot = attached.Value();
        if (lesson->world.GetRuntime().GetFacility<engine::Stereo>() == nullptr)
        {
            lesson->world.GetRuntime().SetFacility(std::make_shared<engine::Stereo>());
        }

        engine::VirtualCamera camera(Resources() + "/Book", kWidth, kHeight);
        camera.SetCameraNoise(false);
        ASSERT_TRUE(camera.ShowPage("Pirate/Family/0/0", { .tiltDegrees = 20 }));
        auto picture = std::make_shared<engine::Texture>(camera.Render(0));

        auto& store = *lesson->world.GetRuntime().GetFacility<engine::ResourceStore>();
        ar_test::QuizLooks looks;
        looks.answers[0] = store.LoadTexture("Book/Subjects/father");
        looks.answers[1] = store.LoadTexture("Book/Subjects/mother");
        looks.right = store.LoadTexture("Book/Subjects/star");
        looks.button = store.LoadTexture("Book/Subjects/hand");
        ASSERT_TRUE(looks.answers[0] && looks.answers[1] && looks.right && looks.button);
        lesson->Open(GetParam(), [&](engine::Scene& scene) {
            page = ar_test::BuildQuizPage(scene, "0", { 0, -0.02f, 0 }, false, looks);
            page.quiz->isArrowPage = true;
            scene.CreateObject("StereoView").AddComponent<ARStereoView>();
        });
        lesson->camera->SetFieldOfView(engine::kAssumedFieldOfViewDegrees);
        lesson->camera->GetObject().AddComponent<engine::BackgroundImage>().SetTexture(picture);
        Look();
        cameraOnly = shot->Frame();
        lesson->Find(page, 2);
        PlayUnseen(9);
        Look();
    }

    // Frames of one fixed step without drawing them: drawing 1280 x 720 in software is what takes
    // the time, and only the frames looked at need it.
    void PlayUnseen(int frames)
    {
        engine::Runtime& runtime = lesson->world.GetRuntime();
        runtime.SetRenderer(nullptr);
        lesson->world.Play(frames, 0.02f);
        runtime.SetRenderer(shot);
    }
    // One frame, drawn.
    void Look() { lesson->world.Play(1, 0.02f); }

    // Pixels that differ by more than a little between two frames of the same size.
    static int Changed(const engine::Texture& a, const engine::Texture& b)
    {
        return Screenshot::Compare(a, b, 24).differingPixels;
    }

    void Save(const std::string& what)
    {
        std::string name = "ar-" + what + (GetParam() ? "-stereo" : "-fullscreen");
        ASSERT_TRUE(shot->SavePng(Screenshot::OutputPath(SG_BUILD_DIR, name)));
    }

    std::unique_ptr<ar_test::QuizWorld> lesson;
    std::shared_ptr<Screenshot> shot;
    ar_test::QuizPage page;
    engine::Texture cameraOnly;
};

TEST_P(QuizScreenshotTest, TheQuestionStandsOverThePageAndTheRightAnswerSetsOffFireworks)
{
    const bool stereo = GetParam();
    engine::Texture asked = shot->Frame();
    EXPECT_GT(Changed(cameraOnly, asked), kWidth * kHeight / 40)
        << "the answers stand over the camera picture";
    if (stereo)
    {
        // Each eye sees the quiz: the answer pictures at the same place in both halves.
        engine::Vector3 father = lesson->camera->WorldToScreenPoint(page.asked[0]->WorldPosition());
        int x = static_cast<int>(father.x);
        int y = static_cast<int>(father.y);
        ASSERT_LT(x, kWidth / 2) << "drawn into the left eye's half";
        EXPECT_TRUE(shot->At(x, y).Near(shot->At(x + kWidth / 2, y), 40))
            << engine::testing::ToString(shot->At(x, y)) << " vs "
            << engine::testing::ToString(shot->At(x + kWidth / 2, y));
    }
    else
    {
        // The child touches the father: his button lights while the hold runs.
        lesson->Touch(*page.places[0].button);
        PlayUnseen(7);
        Look();
        EXPECT_TRUE(page.places[0].light->IsOn());
    }
    Save("quiz");

    PlayUnseen(stereo ? 375 : 30);
    ASSERT_TRUE(page.quiz->bSuccess);
    ASSERT_TRUE(page.fireworks->IsActiveInHierarchy());
    PlayUnseen(24);
    Look();
    engine::Texture celebrated = shot->Frame();
    EXPECT_GT(Changed(asked, celebrated), 2000) << "fireworks and the star over the right answer";
    Save("fireworks");
}

INSTANTIATE_TEST_SUITE_P(ViewModes, QuizScreenshotTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Stereo" : "FullScreen";
                         });

} // namespace
