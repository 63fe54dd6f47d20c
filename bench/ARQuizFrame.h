// What the AR lesson frame benchmarks share: a 1280 x 720 offscreen frame of a world with the
// generated book, the AR camera of a lesson scene, and a quiz page (father or mother) standing on
// a book page. Needs the generated book: SG_BOOK_CONTENT=<build>/content/resources
// (scripts/generate-content.sh).
#pragma once

#include "ar/ARStereoView.h"
#include "ar/ARSwitch.h"
#include "ar/QuizzPage.h"
#include "core/GB.h"
#include "platform/host/FrameDrawer.h"
#include "platform/media/ResourceStore.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene3d/BackgroundImage.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/QuadRenderer.h"
#include "platform/testing/TestWorld.h"
#include "platform/xr/Stereo.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace arbench {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60;

inline std::string BookContent()
{
    const char* content = std::getenv("SG_BOOK_CONTENT");
    return content != nullptr ? content : std::string(SG_SOURCE_DIR) + "/build/content/resources";
}

// A square picture standing at `at` under `parent`; without a texture a plain square.
inline engine::Object& Picture(engine::Object& parent, const std::string& name,
                               std::shared_ptr<const engine::Texture> texture, engine::Vector3 at, float size)
{
    engine::Object& object = parent.CreateChild(name);
    object.SetLocalPosition(at);
    auto& quad = object.AddComponent<engine::QuadRenderer>();
    quad.SetSize({ size, size });
    if (texture)
    {
        quad.SetSprite(engine::Sprite::Whole(std::move(texture)));
    }
    return object;
}

// The world and its frame drawn offscreen, in full screen or stereo (the lesson's view mode).
struct QuizFrame
{
    engine::testing::TestWorld world;
    std::unique_ptr<engine::RenderDevice> device;
    engine::FrameDrawer drawer;
    // False without the generated book.
    bool hasBook { false };

    explicit QuizFrame(bool stereo)
        : world(engine::testing::TestWorldOptions { .contentPath = BookContent() })
    {
        GB::ResetForNewRun();
        GB::isVRMode = stereo;
        world.GetRuntime().GetScreen().SetSize(kWidth, kHeight);
        device = engine::RenderDevice::CreateOffscreen(kWidth, kHeight).Value();
        if (world.GetRuntime().GetFacility<engine::Stereo>() == nullptr)
        {
            world.GetRuntime().SetFacility(std::make_shared<engine::Stereo>());
        }
        hasBook = std::filesystem::exists(BookContent() + "/Book/pages.json");
    }
    ~QuizFrame() { GB::ResetForNewRun(); }
    QuizFrame(const QuizFrame&) = delete;
    QuizFrame& operator=(const QuizFrame&) = delete;

    std::string Book() const { return BookContent() + "/Book"; }

    // The lesson's view mode and its camera 1.2 units before the page, the camera picture behind.
    static engine::Object& AddCamera(engine::Scene& scene)
    {
        scene.CreateObject("ARSwitch").AddComponent<ARSwitch>();
        scene.CreateObject("StereoView").AddComponent<ARStereoView>();
        engine::Object& eye = scene.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.SetLocalPosition({ 0, 0, -1.2f });
        eye.AddComponent<engine::Camera>().SetFieldOfView(engine::kAssumedFieldOfViewDegrees);
        eye.AddComponent<engine::BackgroundImage>();
        return eye;
    }

    // "Who is the father?": the two answer pictures side by side on the page, `lift` before it.
    QuizzPage& AddQuiz(engine::Object& page, float lift)
    {
        auto& store = *world.GetRuntime().GetFacility<engine::ResourceStore>();
        engine::Object& father =
            Picture(page, "Father", store.LoadTexture("Book/Subjects/father"), { -0.25f, 0.12f, lift }, 0.3f);
        engine::Object& mother =
            Picture(page, "Mother", store.LoadTexture("Book/Subjects/mother"), { 0.25f, 0.12f, lift }, 0.3f);
        auto& quiz = page.AddComponent<QuizzPage>();
        quiz.isArrowPage = true;
        quiz.stAnimalName = "Father";
        quiz.GroupObj_List = { father.SelfRef(), mother.SelfRef() };
        quiz.QuestionObj_List = quiz.GroupObj_List;
        return quiz;
    }

    // One frame: the components, then the drawing.
    void Frame()
    {
        world.GetRuntime().Frame(kFrame);
        device->BeginFrame(engine::Color::Black());
        drawer.Draw(world.GetRuntime(), *device);
        device->EndFrame();
    }
};

} // namespace arbench
