/*
 * Plays the device around an AR quiz lesson: it builds the scene, acts as page detector and
 * finger, and reads back which clips were played. Open comes first, because loading the scene sets
 * the camera and player that later calls use. Find and Lose change a page's question together with
 * the shared TouchController, and touches wait in the input queue until the test plays frames.
 */
#include "QuizWorld.h"

#include "content/LessonLanguageManager.h"

namespace ar_test {

namespace {

// A flat signal at 8000 samples a second, so 0.2 s gives 1600 samples.
std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, float seconds)
{
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRateHz = 8000;
    clip->samples.assign(static_cast<size_t>(seconds * 8000), 0.1f);
    return clip;
}

} // namespace

QuizWorld::QuizWorld(engine::testing::TestWorldOptions options) : world(std::move(options))
{
    // GB's state is global, so what an earlier test left there is cleared first.
    GB::ResetForNewRun();
    // No account: the lesson's end records nothing and sends nothing, it only opens the menu.
    GB::isSkipLogin = true;
    world.GetRuntime().GetScreen().SetSize(1280, 720);
    // Position matters: success is 0, fail is 1 and page n is n + 1, so page 12 sits at 13.
    m_clips = { Clip("success", 0.2f), Clip("fail", 0.2f) };
    for (int page = 1; page <= 12; ++page)
    {
        // A string literal before a temporary string prepends into it; GCC 12 at -O2 reports that as
        // an impossible overflow (GCC bug 105329), so the text is built front to back instead.
        std::string name = page < 10 ? "0" : "";
        name += std::to_string(page);
        m_clips.push_back(Clip(name, 0.1f));
    }
    world.Scenes().Register("03-Main", [](engine::Scene&) {});
}

QuizWorld::~QuizWorld()
{
    GB::ResetForNewRun();
}

void QuizWorld::Open(bool stereo, const std::function<void(engine::Scene&)>& build)
{
    GB::isVRMode = stereo;
    // The callback keeps its own copy of build, because it runs later, when the scene loads.
    world.Scenes().Register("AR113", [this, build](engine::Scene& scene) {
        mode = &scene.CreateObject("ARSwitch").AddComponent<ARSwitch>();
        engine::Object& audio = scene.CreateObject("AudioManager");
        audio.AddComponent<engine::AudioSource>();
        player = &audio.AddComponent<AudioManager>();
        scene.CreateObject("UnlockLesson").AddComponent<UnlockLesson>();
        engine::Object& eye = scene.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.SetLocalPosition({ 0, 0, -1.2f });
        camera = &eye.AddComponent<engine::Camera>();
        camera->SetBackgroundColor({ 0.85f, 0.8f, 0.7f, 1 });
        build(scene);
    });
    world.Load("AR113");
    player->AudioList = m_clips;
    // Sounds made while loading are left out of the first TakePlays.
    m_playsSeen = world.Audio().Plays().size();
}

void QuizWorld::Find(QuizPage& page, int index)
{
    page.Question().m_index = index;
    page.Question().ShowQuestion();
    TouchController::Instance()->activePage = page.root->SelfRef();
}

void QuizWorld::Lose(QuizPage& page)
{
    page.Question().HideQuestion();
    if (page.quiz != nullptr)
    {
        page.quiz->Init();
    }
    // If another page was found meanwhile, that one stays active.
    if (TouchController::Instance()->activePage.Get() == page.root)
    {
        TouchController::Instance()->activePage.Reset();
    }
}

void QuizWorld::Touch(const engine::Object& object)
{
    engine::Vector3 screen = camera->WorldToScreenPoint(object.WorldPosition());
    TouchAt({ screen.x, screen.y });
}

void QuizWorld::TouchAt(engine::Vector2 point)
{
    world.Input().Queue({ .kind = engine::InputEvent::Kind::TouchDown, .position = point });
    world.Input().Queue(1, { .kind = engine::InputEvent::Kind::TouchUp, .position = point });
}

std::vector<std::string> QuizWorld::TakePlays()
{
    std::vector<std::string> names;
    const auto& plays = world.Audio().Plays();
    // With 3 plays seen and 5 logged, this takes entries 3 and 4.
    for (size_t i = m_playsSeen; i < plays.size(); ++i)
    {
        names.push_back(plays[i].clipName);
    }
    m_playsSeen = plays.size();
    return names;
}

} // namespace ar_test
