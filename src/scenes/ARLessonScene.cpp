#include "scenes/ARLessonScene.h"

#include "ar/ARStereoView.h"
#include "ar/ARSwitch.h"
#include "ar/CameraFeed.h"
#include "ar/DetectorWiring.h"
#include "ar/EModelDetector.h"
#include "ar/FitSpriteWidth.h"
#include "ar/ModelDetector.h"
#include "ar/PageAnchor.h"
#include "ar/ParrotAnimationSelector.h"
#include "ar/PirateDadCtrl.h"
#include "ar/StandingContent.h"
#include "ar/TutorialSceneManager.h"
#include "ar/UnlockLesson.h"
#include "content/AudioManager.h"
#include "core/LessonCatalogue.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ResourceStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Animator.h"
#include "platform/scene3d/BackgroundImage.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/QuadRenderer.h"
#include "platform/scene3d/SpriteRenderer.h"
#include "platform/tracking/ImageTarget.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/ui/Button.h"
#include "scenes/LoginWidgets.h"
#include "scenes/UiBuilder.h"

#include <filesystem>

namespace {

using engine::Object;
using engine::Vector2;
using engine::Vector3;

// Target space: the page is 1 unit wide, y rises from it. The subject stands a little above the
// page's middle, large enough for a child to see from across the table, its word below it.
constexpr float kSubjectSize = 0.62f;
constexpr Vector3 kSubjectPlace { 0, 0.36f, 0 };
constexpr float kShadowSize = 0.5f;
constexpr float kWordWidth = 0.7f;
constexpr Vector3 kWordPlace { 0, 0.02f, -0.45f };

std::shared_ptr<engine::Texture> Picture(const std::string& path)
{
    auto* store = engine::Runtime::Current().GetFacility<engine::ResourceStore>();
    std::shared_ptr<engine::Texture> picture = store != nullptr ? store->LoadTexture(path) : nullptr;
    if (picture == nullptr)
    {
        engine::Log::Error("Lesson picture missing: " + path);
    }
    return picture;
}

// A dark soft patch flat on the page under the subject, so that it reads as standing there.
void AddShadow(Object& content)
{
    Object& shadow = content.CreateChild("Shadow");
    shadow.SetLocalPosition({ 0, 0.005f, 0 });
    shadow.SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
    auto& quad = shadow.AddComponent<engine::QuadRenderer>();
    quad.SetSize({ kShadowSize, kShadowSize * 0.45f });
    quad.SetColor({ 0, 0, 0, 0.35f });
}

// What stands on a page: the subject's picture facing the child, its small animation, and the
// page's word, which the page-audio player fills in (its list of titles is in page order).
Object& AddContent(Object& page, const LessonPage& description, AudioManager& audio)
{
    Object& content = page.CreateChild("Content");
    AddShadow(content);
    Object& subject = content.CreateChild(description.subject);
    subject.SetLocalPosition(kSubjectPlace);
    auto& picture = subject.AddComponent<engine::QuadRenderer>();
    picture.SetSize({ kSubjectSize, kSubjectSize });
    picture.SetSprite(engine::Sprite::Whole(Picture(LessonDescription::SubjectPicture(description.subject))));
    auto& motion = subject.AddComponent<StandingContent>();
    motion.motion = StandingContent::MotionNamed(description.animation);
    motion.faceCamera = true;

    Object& word = content.CreateChild("Title");
    word.SetLocalPosition(kWordPlace);
    word.SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
    auto& title = word.AddComponent<engine::SpriteRenderer>();
    word.AddComponent<FitSpriteWidth>().width = kWordWidth;
    audio.titles.push_back(title.SelfRef<engine::SpriteRenderer>());
    content.SetActive(false);
    return content;
}

void AddDetector(Object& page, const LessonPage& description)
{
    if (description.detector == "ModelDetector")
    {
        page.AddComponent<ModelDetector>().iIndex = description.audio;
        page.AddComponent<DetectorWiring>();
        return;
    }
    page.AddComponent<EModelDetector>();
}

Object& AddCamera(engine::Scene& scene)
{
    Object& eye = scene.CreateObject("AR Camera");
    eye.SetTag("MainCamera");
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.SetClipPlanes(0.05f, 100);
    camera.SetBackgroundColor({ 0.1f, 0.1f, 0.12f, 1 });
    eye.AddComponent<engine::BackgroundImage>();
    eye.AddComponent<CameraFeed>();
    return eye;
}

void AddCharacters(Object& root, const LessonDescription& lesson)
{
    for (const LessonCharacter& character : lesson.characters)
    {
        if (character.script == "PirateDadCtrl")
        {
            Object& dad = root.CreateChild("PirateDad");
            auto& control = dad.AddComponent<PirateDadCtrl>();
            Object& title = dad.CreateChild("title");
            Object& pose = dad.CreateChild("pose");
            pose.SetActive(false);
            control.title = title.SelfRef();
            control.tPose = pose.SelfRef();
        }
        else if (character.script == "ParrotAnimationSelector")
        {
            Object& parrot = root.CreateChild("Parrot");
            auto& animator = parrot.AddComponent<engine::Animator>();
            auto& selector = parrot.AddComponent<ParrotAnimationSelector>();
            selector.ParrotAnimation = animator.SelfRef<engine::Animator>();
            for (const std::string& flag : character.flags)
            {
                selector.IsFlying |= flag == "IsFlying";
                selector.IsFlying2 |= flag == "IsFlying2";
                selector.IsJumping |= flag == "IsJumping";
                selector.IsSleeping |= flag == "IsSleeping";
                selector.IsTalking |= flag == "IsTalking";
                selector.IsWaving |= flag == "IsWaving";
            }
        }
    }
}

// The five tutorial overlays over the lesson: how to hold the book, the pages, the quiz, the
// answer and well done. The hand points at the answers.
void AddTutorial(engine::Scene& scene, Object& canvas)
{
    auto& manager = scene.CreateObject("TutorialSceneManager").AddComponent<TutorialSceneManager>();
    const char* texts[] = { "Show a page of the book to the camera", "Look at the picture and listen",
                            "Now answer the question", "Touch the right picture", "Well done!" };
    for (int step = 0; step < 5; ++step)
    {
        engine::Image& panel =
            UiBuilder::MakePanel(canvas, "tutorial_" + std::to_string(step + 1), { 0.5f, 1 }, { 0, -70 },
                                 { 760, 96 }, UiBuilder::Colors::kPanel);
        UiBuilder::MakeLabel(panel.GetObject(), "Text", texts[step], { 0.5f, 0.5f }, { 0, 0 }, { 740, 90 },
                             34);
        manager.StepObject(static_cast<TutorialSceneManager::Tutorial>(step)) = panel.GetObject().SelfRef();
    }
    engine::Image& hand = UiBuilder::MakePanel(canvas, "Hand", { 0.5f, 0.5f }, { 120, -120 }, { 128, 128 },
                                               engine::Color::White());
    hand.SetSprite(engine::Sprite::Whole(Picture(LessonDescription::SubjectPicture("hand"))));
    manager._hand = hand.GetObject().SelfRef();
}

// The way back to the menu and the view-mode button; returns the canvas.
Object& AddControls(engine::Scene& scene, Object& root)
{
    Object& canvas = UiBuilder::MakeCanvas(scene, "Canvas");
    auto& mode = root.AddComponent<ARSwitch>();
    engine::Button& back =
        UiBuilder::MakeButton(canvas, "ExitButton", "<", { 0, 1 }, { 70, -70 }, { 110, 110 });
    LoginWidgets::OnClick(back, mode.SelfRef<ARSwitch>(), [](ARSwitch& m) { m.Exit(); });
    engine::Button& view =
        UiBuilder::MakeButton(canvas, "ModeButton", "", { 1, 1 }, { -70, -70 }, { 110, 110 });
    mode._switchButton = view.SelfRef<engine::Button>();
    LoginWidgets::OnClick(view, mode.SelfRef<ARSwitch>(), [](ARSwitch& m) { m.Switch(); });
    root.AddComponent<ARStereoView>();
    return canvas;
}

// An empty lesson still lets the child go back: the camera picture and the back button.
void BuildBroken(engine::Scene& scene, const std::string& fault)
{
    engine::Log::Error(fault);
    AddCamera(scene);
    AddControls(scene, scene.CreateObject("Lesson"));
}

} // namespace

namespace ARLessonScene {

void AddUnlockLesson(Object& lessonRoot)
{
    lessonRoot.AddComponent<UnlockLesson>();
}

void Build(engine::Scene& scene, const LessonDescription& lesson, const AddCompletion& addCompletion)
{
    engine::Runtime& runtime = scene.GetRuntime();
    AddCamera(scene);
    Object& root = scene.CreateObject("Lesson");
    addCompletion(root);
    Object& canvas = AddControls(scene, root);
    AddCharacters(root, lesson);

    Object& player = scene.CreateObject("AudioManager");
    player.AddComponent<engine::AudioSource>();
    auto& audio = player.AddComponent<AudioManager>();
    for (const LessonPage& description : lesson.pages)
    {
        Object& page = scene.CreateObject(description.target);
        page.AddComponent<engine::ImageTarget>(description.target);
        page.AddComponent<PageAnchor>();
        AddContent(page, description, audio);
        AddDetector(page, description);
    }
    if (!lesson.tutorialPage.empty())
    {
        AddTutorial(scene, canvas);
    }
    if (auto* tracker = runtime.GetFacility<engine::TargetTracker>())
    {
        tracker->UseTargets(std::filesystem::path(runtime.Options().contentPath) / "Book" / lesson.theme /
                            lesson.chapter / lesson.exercise);
    }
}

void Build(engine::Scene& scene, const std::string& code, const AddCompletion& addCompletion)
{
    auto* store = scene.GetRuntime().GetFacility<engine::ResourceStore>();
    const std::string path = LessonDescription::ResourcePath(code);
    std::shared_ptr<engine::TextAsset> text = store != nullptr ? store->LoadText(path) : nullptr;
    if (text == nullptr)
    {
        BuildBroken(scene, "Lesson " + code + " has no description (" + path + ")");
        return;
    }
    std::string error;
    std::optional<LessonDescription> lesson = LessonDescription::Parse(text->text, error);
    if (!lesson)
    {
        BuildBroken(scene, "Lesson " + code + " cannot be read: " + error);
        return;
    }
    Build(scene, *lesson, addCompletion);
}

void RegisterAll(engine::SceneLoader& scenes)
{
    for (const LessonCode& code : LessonCatalogue::AllCodes())
    {
        scenes.Register(code.ARSceneName(), [digits = code.Digits()](engine::Scene& scene) {
            Build(scene, digits, AddUnlockLesson);
        });
    }
}

} // namespace ARLessonScene
