/*
 * Runs the menu in a headless world for tests, over the process-wide GB state that the world and
 * the tests share. Construction resets that state and registers the scenes; a test may then start
 * the loopback server, and it loads the menu before asking for objects in it. Lookups search the
 * live scene at each call and throw when the canvas path leads nowhere.
 */
#include "MenuWorld.h"

#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "localisation/LanguageCtrl.h"
#include "platform/net/FormRequests.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "scenes/MainScene.h"

#include <stdexcept>

namespace menutest {

MenuWorld::MenuWorld()
{
    GB::ResetForNewRun();
    engine::testing::TestWorldOptions options;
    options.contentPath = std::string(SG_SOURCE_DIR) + "/content/resources";
    m_world = std::make_unique<engine::testing::TestWorld>(options);
    m_world->Scenes().Register("02-Login", [](engine::Scene& scene) { scene.CreateObject("Login"); });
    RegisterMainScene(m_world->Scenes());
}

MenuWorld::~MenuWorld()
{
    // Members would otherwise outlive this body, so the explicit resets make the world go first,
    // then the server, and only then the shared state.
    m_world.reset();
    m_server.reset();
    GB::ResetForNewRun();
}

engine::testing::LoopbackServer& MenuWorld::UseServer()
{
    m_server = engine::testing::LoopbackServer::StartHttp().Value();
    for (const char* action : { "addProfile", "updateProfile", "del_profile" })
    {
        m_server->SetReply(std::string("/Api/") + action, 200, R"({"errcode":0,"errmsg":"ok"})");
    }
    // The base URL ends in "/Api/", so an action name appended to it matches the reply paths set
    // above.
    GB::G_BasicURL = m_server->BaseUrl() + "/Api/";
    if (!GB::Prefs().SetText(GB::G_Email, kAccountEmail))
    {
        throw std::runtime_error("the account e-mail cannot be stored");
    }
    return *m_server;
}

bool MenuWorld::PlayUntil(const std::function<bool()>& done)
{
    auto* forms = m_world->GetRuntime().GetFacility<engine::FormRequests>();
    // The condition is tested before each turn, so one that already holds plays no frame. It runs
    // once more for the result, so it must bear repeated calls.
    for (int turn = 0; turn < 2000 && !done(); ++turn)
    {
        forms->PollBlockingForTesting(5);
        m_world->Play(1);
    }
    return done();
}

void MenuWorld::RegisterLesson(const std::string& sceneName)
{
    // The name is captured by copy because the loader may run after the caller's string is gone.
    m_world->Scenes().Register(sceneName,
                               [sceneName](engine::Scene& scene) { scene.CreateObject(sceneName); });
}

void MenuWorld::EnterMenu()
{
    m_world->Load(SceneNames::kMain);
    m_world->Play(1);
}

MainManager& MenuWorld::Menu()
{
    auto* menu = m_world->GetRuntime().FindFirstObjectOfType<MainManager>();
    if (menu == nullptr)
    {
        throw std::logic_error("the menu scene is not loaded");
    }
    return *menu;
}

UnlockManager& MenuWorld::Locks()
{
    return *m_world->GetRuntime().FindFirstObjectOfType<UnlockManager>();
}

engine::Object& MenuWorld::ObjectAt(std::string_view path)
{
    engine::Object* canvas = m_world->GetRuntime().FindObject("Canvas");
    engine::Object* object = canvas != nullptr ? canvas->FindChild(path) : nullptr;
    if (object == nullptr)
    {
        throw std::logic_error("no object at Canvas/" + std::string(path));
    }
    return *object;
}

engine::Button& MenuWorld::ButtonAt(std::string_view path)
{
    engine::Button* button = ObjectAt(path).GetComponent<engine::Button>();
    if (button == nullptr)
    {
        throw std::logic_error("no button at Canvas/" + std::string(path));
    }
    return *button;
}

bool MenuWorld::IsShown(std::string_view path)
{
    // An inactive ancestor also gives false, but a path that doesn't exist throws.
    return ObjectAt(path).IsActiveInHierarchy();
}

std::string MenuWorld::ActiveScene()
{
    return m_world->Scenes().ActiveSceneName();
}

std::string MenuWorld::Text(std::string_view id)
{
    return GB::GetContentFromId(std::string(id));
}

} // namespace menutest
