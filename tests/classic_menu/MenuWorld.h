#pragma once

#include "classic_menu/MainManager.h"
#include "classic_menu/UnlockManager.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Button.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace menutest {

// The account that UseServer signs in.
inline const std::string kAccountEmail = "ana@example.org";

// A headless world with the app's interface texts and the "03-Main" scene registered, plus a
// stand-in lesson scene "AR" + code for each code given, whose object is named after the scene.
class MenuWorld
{
public:
    MenuWorld();
    ~MenuWorld();
    MenuWorld(const MenuWorld&) = delete;
    MenuWorld& operator=(const MenuWorld&) = delete;

    engine::testing::TestWorld& World() { return *m_world; }
    // A signed-in account whose server is a loopback one answering "ok" to the profile actions.
    engine::testing::LoopbackServer& UseServer();
    // Plays frames, waiting for socket activity between them, until `done` holds (a bound, not a
    // timing).
    bool PlayUntil(const std::function<bool()>& done);
    void RegisterLesson(const std::string& sceneName);
    // Loads "03-Main" and plays its first frame.
    void EnterMenu();
    MainManager& Menu();
    UnlockManager& Locks();
    // The button at a path under the canvas; throws when there is none.
    engine::Button& ButtonAt(std::string_view path);
    engine::Object& ObjectAt(std::string_view path);
    bool IsShown(std::string_view path);
    std::string ActiveScene();
    // The interface text of `id` in the current language.
    static std::string Text(std::string_view id);

private:
    std::unique_ptr<engine::testing::LoopbackServer> m_server;
    std::unique_ptr<engine::testing::TestWorld> m_world;
};

} // namespace menutest
