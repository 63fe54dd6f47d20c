/*
 * Feeds the panel menu's sign-in replies that cannot be accepted and checks that no trace of an
 * account remains. Each reply gets a fresh world, one sign-in and a wait for its end, then a look
 * at the profiles, the preferences, the credential store and the log.
 */
#include "AccountWorld.h"
#include "core/GB.h"
#include "panel_menu/PanelAccountFlows.h"
#include "panel_menu/PanelProfiles.h"
#include "platform/runtime/Object.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"

#include <gtest/gtest.h>

namespace {

using namespace accounttest;

// The panel menu's sign-in once took a reply it could not read for an accepted one: it stored an
// empty account and opened its profiles. Such a reply signs nobody in and stores nothing.
TEST(PanelSignInTest, AReplyThatCannotBeReadSignsNobodyInAndStoresNothing)
{
    // Whether the profiles are open is static state that outlives a world, so it is reset before
    // the first case and after each one.
    PanelProfiles::ResetForTesting();
    // The cases fail at different depths: no JSON at all, a number beyond the range of a double
    // (about 1.8e308), and well-formed JSON whose address is one byte too long.
    const std::vector<std::pair<std::string, std::string>> replies {
        { "not JSON", "<html>502 upstream</html>" },
        { "number out of range", R"({"errcode":1e400,"info":{"email":"kid@example.org"}})" },
        { "e-mail over its limit",
          R"({"errcode":0,"info":{"email":")" + std::string(AccountClient::kMaxEmailBytes + 1, 'k') +
              R"(","pass":"x","fname":"a","lname":"b","Theme":"","chapter":"","section":"",)"
              R"("profile_max_count":6}})" },
    };
    for (const auto& [name, body] : replies)
    {
        SCOPED_TRACE(name);
        AccountWorld world;
        world.Server().SetReply("/Api/login", 200, body);
        PanelAccountFlows& flows =
            world.World().GetRuntime().CreateObject("flows").AddComponent<PanelAccountFlows>();
        world.World().Play(1);
        flows.SignIn("kid@example.org", kTypedPassword);
        ASSERT_TRUE(world.PlayUntil([&] { return world.Server().RequestCount() == 1; }));
        // Waiting for the request to arrive comes first, since a count of zero in flight would
        // also hold before anything was sent.
        ASSERT_TRUE(world.PlayUntil([&] { return world.Forms().InFlightCount() == 0; }));
        world.World().Play(2);

        EXPECT_FALSE(PanelProfiles::IsOpen()) << "no account opened";
        EXPECT_FALSE(GB::Prefs().HasKey(GB::G_Email));
        EXPECT_EQ(GB::Credentials().Get(GB::G_Password), "");
        EXPECT_EQ(world.LinesWithPassword(), std::vector<std::string> {});
        PanelProfiles::ResetForTesting();
    }
}

} // namespace
