#include "scenes/ARLessonScene.h"

#include "ar/ARStereoView.h"
#include "ar/ARSwitch.h"
#include "ar/CameraFeed.h"
#include "ar/CharacterMotion.h"
#include "ar/DetectorWiring.h"
#include "ar/EModelDetector.h"
#include "ar/EQuestionDetector.h"
#include "ar/EYN_QuestionDetector.h"
#include "ar/Fireworks.h"
#include "ar/FitSpriteWidth.h"
#include "ar/LessonEnd.h"
#include "ar/ModelDetector.h"
#include "ar/PageAnchor.h"
#include "ar/PageDetection.h"
#include "ar/ParrotAnimationSelector.h"
#include "ar/PirateDadCtrl.h"
#include "ar/QuestionDetection.h"
#include "ar/QuizzPage.h"
#include "ar/RightWrongEvent.h"
#include "ar/StandingContent.h"
#include "ar/TutorialHand.h"
#include "ar/TutorialSceneManager.h"
#include "ar/UnlockLesson.h"
#include "content/AudioManager.h"
#include "core/LessonCatalogue.h"
#include "panel_menu/PanelLessonCompletion.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ResourceStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Animator.h"
#include "platform/scene3d/BackgroundImage.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/HighlightEffect.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/ParticleSystem.h"
#include "platform/scene3d/ProgressIndicator.h"
#include "platform/scene3d/QuadRenderer.h"
#include "platform/scene3d/SpriteRenderer.h"
#include "platform/tracking/CameraBackground.h"
#include "platform/tracking/ImageTarget.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/ui/Button.h"
#include "scenes/CameraNotice.h"
#include "scenes/LessonCheers.h"
#include "scenes/OnScreenBookControls.h"
#include "scenes/UiBuilder.h"

#include <algorithm>
#include <cctype>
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

// A dark soft patch flat on the page under the subject, so that it reads as standing there. Soft
// from the book's generated patch: a plain quad would show as a grey box wherever the picture
// is clear, as between the people of a family group.
void AddShadow(Object& content)
{
    Object& shadow = content.CreateChild("Shadow");
    shadow.SetLocalPosition({ 0, 0.005f, 0 });
    shadow.SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
    auto& quad = shadow.AddComponent<engine::QuadRenderer>();
    quad.SetSize({ kShadowSize, kShadowSize * 0.45f });
    quad.SetSprite(engine::Sprite::Whole(Picture("Book/Shadow")));
    quad.SetColor({ 0, 0, 0, 0.35f });
}

// A subject's picture standing on the page at `place`, turned to the child.
Object& StandingPicture(Object& parent, const std::string& name, const std::string& subject, Vector3 place,
                        float size, StandingContent::Motion motion)
{
    Object& picture = parent.CreateChild(name);
    picture.SetLocalPosition(place);
    auto& quad = picture.AddComponent<engine::QuadRenderer>();
    quad.SetSize({ size, size });
    quad.SetSprite(engine::Sprite::Whole(Picture(LessonDescription::SubjectPicture(subject))));
    auto& standing = picture.AddComponent<StandingContent>();
    standing.motion = motion;
    standing.faceCamera = true;
    return picture;
}

// What stands on a page: the subject's picture facing the child, its small animation, and the
// page's word, which the page-audio player fills in (its list of titles is in page order).
Object& AddContent(Object& page, const LessonPage& description, AudioManager& audio)
{
    Object& content = page.CreateChild("Content");
    if (!description.quiz)
    {
        AddShadow(content);
        StandingPicture(content, description.subject, description.subject, kSubjectPlace, kSubjectSize,
                        StandingContent::MotionNamed(description.animation));
    }

    Object& word = content.CreateChild("Title");
    word.SetLocalPosition(kWordPlace);
    word.SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
    auto& title = word.AddComponent<engine::SpriteRenderer>();
    word.AddComponent<FitSpriteWidth>().width = kWordWidth;
    audio.titles.push_back(title.SelfRef<engine::SpriteRenderer>());
    return content;
}

// Quiz pages: two answer places side by side on the page, each a large touch target over the
// picture that stands there, with its light and progress ring; the fireworks over them.
constexpr float kPlaceX = 0.26f;
constexpr float kAnswerSize = 0.4f;
constexpr Vector3 kTouchBox { 0.44f, 0.5f, 0.44f };

engine::Object& AddPlace(Object& page, int place, float height)
{
    const float x = place == 0 ? -kPlaceX : kPlaceX;
    Object& group = page.CreateChild("Place" + std::to_string(place));
    group.SetLocalPosition({ x, 0, -0.05f });
    Object& button = group.CreateChild("Button" + std::to_string(place));
    button.SetTag("Button" + std::to_string(place));
    button.SetLocalPosition({ 0, height, 0 });
    button.AddComponent<engine::BoxCollider>().SetSize(kTouchBox);
    Object& lamp = group.CreateChild("Light");
    lamp.SetLocalPosition({ 0, height, 0.02f });
    auto& light = lamp.AddComponent<engine::Light>();
    light.SetColor({ 1, 0.9f, 0.4f, 1 });
    light.SetEnabled(false);
    Object& progress = group.CreateChild("Progress");
    progress.SetLocalPosition({ 0, 0.03f, 0 });
    progress.SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
    progress.AddComponent<engine::ProgressIndicator>().SetRadius(0.2f, 0.03f);
    progress.AddComponent<engine::Animator>();
    progress.SetActive(false);
    return group;
}

void AddFireworks(Object& page, QuizQuestion& quiz)
{
    Object& fireworks = page.CreateChild("Fireworks");
    fireworks.SetLocalPosition({ 0, 0.5f, 0 });
    fireworks.AddComponent<engine::ParticleSystem>(engine::ParticleSettings::Fireworks());
    fireworks.AddComponent<Fireworks>();
    fireworks.SetActive(false);
    quiz.Fireworks = fireworks.SelfRef();
}

void AddPlaces(Object& page, QuizQuestion& quiz, float height)
{
    for (int place = 0; place < 2; ++place)
    {
        quiz.ProgressBarList.push_back(AddPlace(page, place, height).FindChild("Progress")->SelfRef());
    }
    AddFireworks(page, quiz);
}

// Two subject pictures, one right; the answers trade places each time the page is shown.
QuizzPage& AddChoice(Object& page, const LessonQuiz& quiz)
{
    auto& choice = page.AddComponent<QuizzPage>();
    for (size_t k = 0; k < quiz.answers.size() && k < 2; ++k)
    {
        const std::string& name = quiz.answers[k];
        Object& answer = page.CreateChild(name);
        answer.SetLocalPosition({ k == 0 ? -kPlaceX : kPlaceX, 0, -0.05f });
        Object& asked = StandingPicture(answer, name + "Asked", name, { 0, 0.28f, 0 }, kAnswerSize,
                                        StandingContent::Motion::Still);
        Object& right = StandingPicture(answer, name + "Right", name, { 0, 0.32f, 0 }, kAnswerSize * 1.25f,
                                        StandingContent::Motion::Pulse);
        right.SetActive(false);
        choice.GroupObj_List.push_back(answer.SelfRef());
        choice.QuestionObj_List.push_back(asked.SelfRef());
        choice.SuccessObj_List.push_back(right.SelfRef());
    }
    choice.stAnimalName = quiz.right;
    AddPlaces(page, choice, 0.28f);
    return choice;
}

// Does this picture fit the page? "yes" on the left, "no" on the right.
RightWrongEvent& AddYesNo(Object& page, const LessonQuiz& quiz)
{
    auto& question = page.AddComponent<RightWrongEvent>();
    // Together under one child, so that showing the page's children leaves "well done" to the
    // answer.
    Object& pictures = page.CreateChild("Question");
    Object& asked = StandingPicture(pictures, "Asked", quiz.picture, { 0, 0.62f, 0.1f }, kAnswerSize,
                                    StandingContent::Motion::Bob);
    Object& answered = StandingPicture(pictures, "Answered", "well_done", { 0, 0.62f, 0.1f },
                                       kAnswerSize * 1.2f, StandingContent::Motion::Pulse);
    answered.SetActive(false);
    question.ObjQuestion = asked.SelfRef();
    question.ObjSuccess = answered.SelfRef();
    question.correctAnswer = quiz.yesIsRight;
    AddPlaces(page, question, 0.2f);
    StandingPicture(*page.FindChild("Place0"), "Yes", "yes", { 0, 0.2f, 0 }, 0.3f,
                    StandingContent::Motion::Still);
    StandingPicture(*page.FindChild("Place1"), "No", "no", { 0, 0.2f, 0 }, 0.3f,
                    StandingContent::Motion::Still);
    return question;
}

void AddQuizDetector(Object& page, const LessonPage& description)
{
    const LessonQuiz& quiz = *description.quiz;
    if (quiz.kind == LessonQuiz::Kind::Choice)
    {
        QuizzPage& choice = AddChoice(page, quiz);
        if (description.detector == "PageDetection")
        {
            auto& detector = page.AddComponent<PageDetection>();
            detector._page = choice.SelfRef<QuizzPage>();
            choice.m_index = description.audio;
            page.AddComponent<DetectorWiring>();
            return;
        }
        page.AddComponent<EQuestionDetector>();
        return;
    }
    RightWrongEvent& question = AddYesNo(page, quiz);
    if (description.detector == "QuestionDetection")
    {
        auto& detector = page.AddComponent<QuestionDetection>();
        detector.ve = question.SelfRef<RightWrongEvent>();
        question.m_index = description.audio;
        page.AddComponent<DetectorWiring>();
        return;
    }
    page.AddComponent<EYN_QuestionDetector>();
}

void AddDetector(Object& page, const LessonPage& description)
{
    if (description.quiz)
    {
        AddQuizDetector(page, description);
        return;
    }
    if (description.detector == "ModelDetector")
    {
        page.AddComponent<ModelDetector>().iIndex = description.audio;
        page.AddComponent<DetectorWiring>();
        return;
    }
    page.AddComponent<EModelDetector>();
}

engine::Object& AddCamera(engine::Scene& scene)
{
    Object& eye = scene.CreateObject("AR Camera");
    eye.SetTag("MainCamera");
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.SetClipPlanes(0.05f, 100);
    camera.SetBackgroundColor({ 0.1f, 0.1f, 0.12f, 1 });
    eye.AddComponent<engine::BackgroundImage>();
    eye.AddComponent<engine::CameraBackground>();
    eye.AddComponent<CameraFeed>();
    return eye;
}

// The theme's characters keep the child company from the screen's lower corners, beside the
// camera picture (which full screen letterboxes) rather than over the book: the pirate dad on
// the left, who strikes his pose a second after the lesson opens, and the parrot on the right,
// moving as its flags say.
constexpr Vector2 kCharacterSize { 150, 150 };
constexpr float kCharacterInset = 80;
constexpr float kCharacterHeight = 95;

engine::Image& CharacterPicture(Object& parent, const std::string& name, Vector2 anchor, Vector2 position,
                                const std::string& subject)
{
    engine::Image& picture =
        UiBuilder::MakePanel(parent, name, anchor, position, kCharacterSize, engine::Color::White());
    picture.SetSprite(engine::Sprite::Whole(Picture(LessonDescription::SubjectPicture(subject))));
    picture.SetRaycastTarget(false);
    return picture;
}

void AddCharacters(Object& canvas, const LessonDescription& lesson, LanguageType language)
{
    for (const LessonCharacter& character : lesson.characters)
    {
        if (character.script == "PirateDadCtrl")
        {
            engine::Image& place =
                UiBuilder::MakePanel(canvas, "PirateDad", { 0, 0 }, { kCharacterInset, 10 + 110 },
                                     { 160, 220 }, engine::Color { 0, 0, 0, 0 });
            place.SetRaycastTarget(false);
            Object& dad = place.GetObject();
            auto& control = dad.AddComponent<PirateDadCtrl>();
            engine::Label& title =
                UiBuilder::MakeLabel(dad, "title", LessonCheers::Text(language, "lesson_pirate_dad"),
                                     { 0.5f, 1 }, { 0, -20 }, { 160, 40 }, 24);
            Object& pose = CharacterPicture(dad, "pose", { 0.5f, 0 }, { 0, 85 }, "pirate").GetObject();
            pose.SetActive(false);
            control.title = title.GetObject().SelfRef();
            control.tPose = pose.SelfRef();
        }
        else if (character.script == "ParrotAnimationSelector")
        {
            Object& parrot =
                CharacterPicture(canvas, "Parrot", { 1, 0 }, { -kCharacterInset, kCharacterHeight }, "parrot")
                    .GetObject();
            auto& animator = parrot.AddComponent<engine::Animator>();
            parrot.AddComponent<CharacterMotion>();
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
// answer and well done. The hand points at the right answer (wired with the quiz page).
TutorialSceneManager& AddTutorial(engine::Scene& scene, Object& canvas, LanguageType language)
{
    auto& manager = scene.CreateObject("TutorialSceneManager").AddComponent<TutorialSceneManager>();
    const char* texts[] = { "lesson_show_page", "lesson_listen", "lesson_answer", "lesson_touch_right",
                            "lesson_well_done" };
    for (int step = 0; step < 5; ++step)
    {
        engine::Image& panel =
            UiBuilder::MakePanel(canvas, "tutorial_" + std::to_string(step + 1), { 0.5f, 1 }, { 0, -70 },
                                 { 760, 96 }, UiBuilder::Colors::kPanel);
        UiBuilder::MakeLabel(panel.GetObject(), "Text", LessonCheers::Text(language, texts[step]),
                             { 0.5f, 0.5f }, { 0, 0 }, { 740, 90 }, 34);
        manager.StepObject(static_cast<TutorialSceneManager::Tutorial>(step)) = panel.GetObject().SelfRef();
    }
    engine::Image& hand = UiBuilder::MakePanel(canvas, "Hand", { 0.5f, 0.5f }, { 120, -120 }, { 128, 128 },
                                               engine::Color::White());
    hand.SetSprite(engine::Sprite::Whole(Picture(LessonDescription::SubjectPicture("hand"))));
    manager._hand = hand.GetObject().SelfRef();
    return manager;
}

// The tutorial's quiz page: its right answer carries the outline that the tutorial turns on
// while it says to touch the right picture, and a right answer ends the tutorial with "well done".
void WireTutorialQuiz(Object& page, TutorialSceneManager& manager)
{
    auto* choice = page.GetComponent<QuizzPage>();
    if (choice == nullptr)
    {
        return;
    }
    if (Object* right = page.FindChild(choice->stAnimalName))
    {
        // Bright blue and wide: the subject pictures are mostly yellow faces on a busy page.
        auto& outline = right->AddComponent<engine::HighlightEffect>();
        outline.SetOutlineColor({ 0.1f, 0.65f, 1, 1 });
        outline.SetWidth(0.14f);
        manager.highlightEffect = outline.SelfRef<engine::HighlightEffect>();
        if (Object* hand = manager._hand.Get())
        {
            hand->AddComponent<TutorialHand>().target = right->SelfRef();
        }
    }
    engine::Ref<TutorialSceneManager> tutorial = manager.SelfRef<TutorialSceneManager>();
    choice->OnAnswered().AddPersistent([tutorial, quiz = choice->SelfRef<QuizzPage>()] {
        TutorialSceneManager* m = tutorial.Get();
        QuizzPage* answered = quiz.Get();
        if (m == nullptr || answered == nullptr)
        {
            return;
        }
        m->Finish();
        answered->StartRoutine(answered->DisableTutorial_5(tutorial));
    });
}

// The tutorial follows the child: the first page found moves it on to listening, and the quiz
// page it is about walks through answering.
void WireTutorial(engine::Scene& scene, TutorialSceneManager& manager, const std::string& quizPage)
{
    engine::Ref<TutorialSceneManager> tutorial = manager.SelfRef<TutorialSceneManager>();
    for (const auto& root : scene.Roots())
    {
        auto* target = root->GetComponent<engine::ImageTarget>();
        if (target == nullptr)
        {
            continue;
        }
        target->OnTargetFound().AddPersistent([tutorial] {
            TutorialSceneManager* m = tutorial.Get();
            engine::Object* first = m != nullptr ? m->_tutorial_1.Get() : nullptr;
            if (first != nullptr && first->IsActiveSelf())
            {
                m->Select_Tutorial(TutorialSceneManager::Tutorial::tutorial_2);
            }
        });
        if (target->name() != quizPage)
        {
            continue;
        }
        WireTutorialQuiz(*root, manager);
        engine::Ref<engine::Object> page = root->SelfRef();
        target->OnTargetFound().AddPersistent([tutorial, page] {
            engine::Object* shown = page.Get();
            if (shown == nullptr)
            {
                return;
            }
            if (auto* choice = shown->GetComponent<EQuestionDetector>())
            {
                choice->Tutorial_3(tutorial);
            }
            else if (auto* last = shown->GetComponent<PageDetection>())
            {
                last->Tutorial_3(tutorial);
            }
        });
    }
}

// The way back to the menu and the view-mode button; returns the canvas.
Object& AddControls(engine::Scene& scene, Object& root)
{
    Object& canvas = UiBuilder::MakeCanvas(scene, "Canvas");
    auto& mode = root.AddComponent<ARSwitch>();
    engine::Button& back =
        UiBuilder::MakeButton(canvas, "ExitButton", "<", { 0, 1 }, { 70, -70 }, { 110, 110 });
    UiBuilder::OnClick(back, mode.SelfRef<ARSwitch>(), &ARSwitch::Exit);
    engine::Button& view =
        UiBuilder::MakeButton(canvas, "ModeButton", "", { 1, 1 }, { -70, -70 }, { 110, 110 });
    mode._switchButton = view.SelfRef<engine::Button>();
    UiBuilder::OnClick(view, mode.SelfRef<ARSwitch>(), &ARSwitch::Switch);
    root.AddComponent<ARStereoView>();
    return canvas;
}

// The panel road ends a lesson with a star on its map.
class PanelLessonEnd : public LessonEndHandler
{
public:
    void EndLessonFrom(Object&) override
    {
        if (auto* completion = GetObject().GetComponent<PanelLessonCompletion>())
        {
            completion->LessonCompleted();
        }
    }
};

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
    Object& eye = AddCamera(scene);
    Object& root = scene.CreateObject("Lesson");
    addCompletion(root);
    const LanguageType language =
        LessonCheers::SceneLanguage(root.GetComponent<PanelLessonCompletion>() != nullptr);
    Object& canvas = AddControls(scene, root);
    AddCharacters(canvas, lesson, language);
    OnScreenBookControls::AddTo(root, canvas, eye, lesson);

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
        // Shown by the detector (or the quiz) when the page is found.
        for (const auto& child : page.Children())
        {
            child->SetActive(false);
        }
    }
    if (!lesson.tutorialPage.empty())
    {
        WireTutorial(scene, AddTutorial(scene, canvas, language), lesson.tutorialPage);
    }
    // Below the back button and the tutorial's line, so that neither is hidden while it shows.
    CameraNotice::AddTo(canvas, 210);
    LessonCheers::AddTryAgain(canvas, language);
    const std::string chapterPages = "Book/" + lesson.theme + "/" + lesson.chapter;
    if (lesson.code.size() == 3 && std::all_of(lesson.code.begin(), lesson.code.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        }))
    {
        LessonCheers::AddOtherLessonHint(canvas, language, std::stoi(lesson.code), chapterPages);
    }
    // Last: over everything else, the back button included, while it runs.
    LessonCheers::AddCelebration(canvas, language);
    if (auto* tracker = runtime.GetFacility<engine::TargetTracker>())
    {
        const std::filesystem::path content(runtime.Options().contentPath);
        tracker->UseTargets(content / "Book" / lesson.theme / lesson.chapter / lesson.exercise);
        // A page of another lesson of the chapter is looked for now and then, to say where it belongs.
        tracker->UseNeighbourTargets(content / chapterPages);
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

void AddPanelCompletion(Object& lessonRoot)
{
    lessonRoot.AddComponent<PanelLessonCompletion>();
    lessonRoot.AddComponent<PanelLessonEnd>();
}

void RegisterPanelLessons(engine::SceneLoader& scenes)
{
    for (const LessonCode& code : LessonCatalogue::AllCodes())
    {
        scenes.Register(code.PanelSceneName(), [digits = code.Digits()](engine::Scene& scene) {
            Build(scene, digits, AddPanelCompletion);
        });
    }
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
