/*
 * Runs the panel menu in a headless test world and gives tests short ways to load scenes, wait for
 * background work, find objects by path and press buttons. Construction resets the process-wide
 * state, builds the world and registers the panel scenes; a scene has to be entered before the
 * menu or an object can be looked up. A failed lookup throws instead of handing back null.
 */
#include "PanelWorld.h"

#include "PanelProcessState.h"
#include "core/GB.h"
#include "localisation/LanguageSelector.h"
#include "panel_menu/CarouselView.h"
#include "panel_menu/PanelProfiles.h"
#include "platform/media/ResourceStore.h"
#include "platform/media/ShippedFiles.h"
#include "platform/net/FormRequests.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneLoader.h"
#include "scenes/PanelMenuScene.h"

#include <gtest/gtest.h>

namespace paneltest {

void PanelWorld::ResetProcessState()
{
    ForgetPanelProcessState();
}

PanelWorld::PanelWorld(int systemLanguage)
{
    // The reset comes before the world is built, so that the world does not start with what an
    // earlier test left behind.
    ResetProcessState();
    m_world.emplace(engine::testing::TestWorldOptions {
        .systemLanguage = systemLanguage,
        // The authored texts only (the parental gate's question among them), not the generated book.
        .contentPath = std::string(SG_SOURCE_DIR) + "/content/resources",
        .shippedFilesPath = std::string(SG_SOURCE_DIR) + "/content/shipped",
    });
    RegisterPanelScenes(m_world->Scenes());
}

PanelWorld::~PanelWorld()
{
    // Members are otherwise destroyed after this body has run, which would put the reset before
    // the end of the world. Emptying the optional by hand keeps the order: world first, then
    // process state.
    m_world.reset();
    ResetProcessState();
}

void PanelWorld::Enter(std::string_view scene)
{
    m_world->Load(scene);
    // The table loads with the scene that enters first.
    PlayUntil([] { return !LanguageSelector::Instance().actualLanguageData.empty(); }, 120);
    m_world->Play(1);
}

bool PanelWorld::PlayUntil(const std::function<bool()>& done, int maxFrames)
{
    engine::Runtime& runtime = m_world->GetRuntime();
    // `done` is asked before a frame is played, so a condition that already holds costs no frame.
    // It is asked again on return, so one met by the very last frame still counts; it must
    // therefore bear being called twice on the same state.
    for (int frame = 0; frame < maxFrames && !done(); ++frame)
    {
        if (auto* shipped = runtime.GetFacility<engine::ShippedFiles>())
        {
            shipped->WaitForWorkersForTesting();
        }
        if (auto* resources = runtime.GetFacility<engine::ResourceStore>())
        {
            resources->WaitForWorkersForTesting();
        }
        if (auto* forms = runtime.GetFacility<engine::FormRequests>())
        {
            forms->PollBlockingForTesting(5);
        }
        m_world->Play(1);
    }
    return done();
}

MainMenuBehaviour& PanelWorld::EnterMenuAfterSplash()
{
    Enter("MainMenuScene");
    m_world->PlaySeconds(9.5);
    EXPECT_EQ(CurrentPanel(), "LoginPanel");
    return Menu();
}

MainMenuBehaviour& PanelWorld::Menu()
{
    auto* menu =
        m_world->GetRuntime().FindFirstObjectOfType<MainMenuBehaviour>(engine::FindInactive::Include);
    if (menu == nullptr)
    {
        throw std::runtime_error("no panel menu is loaded");
    }
    return *menu;
}

std::string PanelWorld::CurrentPanel()
{
    engine::Object* panel = Menu().ActualPanel();
    return panel != nullptr ? panel->Name() : "";
}

engine::Object& PanelWorld::At(std::string_view path)
{
    engine::Runtime& runtime = m_world->GetRuntime();
    const size_t slash = path.find('/');
    // Without a slash `substr` takes the whole path: "Canvas" gives the root itself,
    // "Canvas/PanelMenu" the child "PanelMenu" below it.
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : runtime.ActiveScene()->Roots())
    {
        if (root->Name() == rootName)
        {
            engine::Object* found =
                slash == std::string_view::npos ? root.get() : root->FindChild(path.substr(slash + 1));
            // A root with the right name but without the child does not end the search, as another
            // root may bear the same name.
            if (found != nullptr)
            {
                return *found;
            }
        }
    }
    ADD_FAILURE() << "no object at " << path;
    throw std::runtime_error("no object at " + std::string(path));
}

engine::Button& PanelWorld::ButtonAt(std::string_view path)
{
    auto* button = At(path).GetComponent<engine::Button>();
    if (button == nullptr)
    {
        ADD_FAILURE() << "no button at " << path;
        throw std::runtime_error("no button");
    }
    return *button;
}

engine::Label& PanelWorld::LabelAt(std::string_view path)
{
    auto* label = At(path).GetComponent<engine::Label>();
    if (label == nullptr)
    {
        ADD_FAILURE() << "no label at " << path;
        throw std::runtime_error("no label");
    }
    return *label;
}

bool PanelWorld::IsShown(std::string_view path)
{
    return At(path).IsActiveInHierarchy();
}

void PanelWorld::Press(std::string_view buttonPath)
{
    ButtonAt(buttonPath).Press();
    m_world->Play(1);
}

std::string PanelWorld::ActiveScene()
{
    return m_world->Scenes().ActiveSceneName();
}

std::shared_ptr<Profil> PanelWorld::OpenAccountWithProfile(int picture, const std::string& name)
{
    // The account is opened first, so that there is one to add the profile to.
    PanelProfiles::Open(PanelProfiles::kDeviceAccount);
    auto profil = Profil::GetEmptyProfilWith3Themes(picture);
    profil->Name() = name;
    EXPECT_TRUE(PanelProfiles::Add(profil));
    return profil;
}

} // namespace paneltest
