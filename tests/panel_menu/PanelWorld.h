#pragma once

#include "panel_menu/LessonPathBehaviour.h"
#include "panel_menu/MainMenuBehaviour.h"
#include "panel_menu/Profil.h"
#include "platform/runtime/Object.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace paneltest {

// The panel road in a headless world: the shipped language table, the panel scenes registered as
// the app registers them, every process-wide piece of the panel menu reset before and after, and
// no camera unless told.
class PanelWorld
{
public:
    explicit PanelWorld(int systemLanguage = 10);
    ~PanelWorld();
    PanelWorld(const PanelWorld&) = delete;
    PanelWorld& operator=(const PanelWorld&) = delete;

    engine::testing::TestWorld& World() { return *m_world; }
    // Loads a scene and plays until the language table has loaded and the scene has started.
    void Enter(std::string_view scene);
    // Plays frames until `done` holds, letting the file workers and the server's answers finish
    // between them, so that a busy machine takes more time, not more frames.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames = 600);
    // The menu scene with the splash over: the login panel is current.
    MainMenuBehaviour& EnterMenuAfterSplash();
    MainMenuBehaviour& Menu();
    std::string CurrentPanel();
    // An object of the loaded scenes by its path from a root, active or not; fails the test when
    // there is none.
    engine::Object& At(std::string_view path);
    engine::Button& ButtonAt(std::string_view path);
    engine::Label& LabelAt(std::string_view path);
    bool IsShown(std::string_view path);
    // Presses and plays one frame.
    void Press(std::string_view buttonPath);
    std::string ActiveScene();
    // The device-local account opened with one current profile of picture `picture`.
    std::shared_ptr<Profil> OpenAccountWithProfile(int picture = 2, const std::string& name = "Lea");

    static void ResetProcessState();

private:
    std::optional<engine::testing::TestWorld> m_world;
};

} // namespace paneltest
