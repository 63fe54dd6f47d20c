#include "LoginWorld.h"
#include "core/GB.h"
#include "platform/net/FormRequests.h"
#include "platform/storage/CredentialStore.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using namespace accounttest;

const std::string kReplyEmail = "kid@example.org";
const ServerProgress kAccountProgress { 2, 3, 1, 4, 3, 1 };

Profile LocalKing()
{
    return Profile(Profile_Character::King, 2, "Léo", true, 3, 1, 2, 2, 1, 4);
}

// How the hostile server answers the action under test.
enum class Answer
{
    Body,    // the body below, status 200
    Endless, // a chunked body that never ends
    Silent,  // the request is taken and never answered
};

struct HostileCase
{
    std::string name;
    std::string action;
    Answer answer { Answer::Body };
    std::string body;
    // The notice the user is left with, with the screen given back.
    std::string notice;
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string Nested(size_t depth)
{
    return R"({"errcode":0,"info":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

std::vector<HostileCase> Cases()
{
    const size_t cap = engine::FormRequestSettings {}.maxReplyBytes;
    const std::string longEmail = std::string(1'000'000, 'k') + "@example.org";
    return {
        { "LoginHuge", "login", Answer::Body, std::string(cap + 1, ' '), "internet_connection_check" },
        { "LoginEndless", "login", Answer::Endless, {}, "internet_connection_check" },
        { "LoginSilent", "login", Answer::Silent, {}, "internet_connection_check" },
        { "LoginNotJson", "login", Answer::Body, "<html>502 upstream</html>", "internet_connection_check" },
        { "LoginNested", "login", Answer::Body, Nested(100'000), "internet_connection_check" },
        { "LoginNumberOutOfRange", "login", Answer::Body,
          R"({"errcode":1e400,"info":{"email":"kid@example.org"}})", "internet_connection_check" },
        { "LoginLongEmail", "login", Answer::Body, SignInReply(longEmail, "Zoë", "Núñez"),
          "internet_connection_check" },
        { "ProgressNumberOutOfRange", "get_progress", Answer::Body,
          R"({"info":{"pirate_chapter":1e400,"pirate_lesson":1,"royaute_chapter":1,"royaute_lesson":1,)"
          R"("animals_chapter":1,"animals_lesson":1}})",
          "connection_problem" },
        { "ProgressSilent", "get_progress", Answer::Silent, {}, "connection_problem" },
        { "ProfilesNotJson", "get_profiles", Answer::Body, R"({"info":[{"profile_num":)",
          "connection_problem" },
        { "ProfilesEndless", "get_profiles", Answer::Endless, {}, "connection_problem" },
        { "ProfilesSilent", "get_profiles", Answer::Silent, {}, "connection_problem" },
    };
}

class HostileServer : public ::testing::TestWithParam<HostileCase>
{
protected:
    LoginWorld world;
};

// Each reply once crashed, took gigabytes, stored what it should not, or left "Loading.." on
// screen for ever. Now the user is given the screen back with the connection notice, nothing of
// the reply is stored, the local profiles are still there and no password reaches the log.
TEST_P(HostileServer, TheUserGetsTheScreenBackWithTheConnectionNoticeAndNothingIsLost)
{
    const HostileCase& c = GetParam();
    // A local profile sends the sign-in to the uploads instead of the server's list.
    const bool local = c.action != "get_profiles";
    if (local)
    {
        GB::SaveProfile(LocalKing());
    }
    world.Server().SetReply("/Api/login", 200, SignInReply(kReplyEmail, "Zoë", "Núñez"));
    world.Server().SetReply("/Api/get_progress", 200, ProgressReply(kAccountProgress));
    const std::string path = "/Api/" + c.action;
    switch (c.answer)
    {
    case Answer::Body:
        world.Server().SetReply(path, 200, c.body);
        break;
    case Answer::Endless:
        world.Server().SetEndlessReply(path);
        break;
    case Answer::Silent:
        world.Server().CloseGate(path);
        break;
    }
    world.EnterLogin();
    world.Menu().LoginEmailInput->SetText(kReplyEmail);
    world.Menu().LoginPassIput->SetText(kTypedPassword);
    world.ButtonAt("LoginPanel/LoginButton").Press();
    ASSERT_TRUE(world.PlayUntil([&] { return world.RequestsTo(c.action).size() == 1; }));
    const auto noticeShown = [&] { return world.IsShown(world.Menu().LoginErrorMsg); };
    if (c.answer == Answer::Silent)
    {
        world.World().Play(29, 1.0f);
        EXPECT_FALSE(noticeShown()) << "the limit is not reached yet";
        EXPECT_TRUE(world.IsLoading());
        world.World().Play(2, 1.0f);
    }
    else
    {
        ASSERT_TRUE(world.PlayUntil(noticeShown));
    }

    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(world.Menu().NotifyLoginMsgText->Text(), world.Text(c.notice));
    EXPECT_FALSE(world.IsLoading()) << "the screen is given back";
    EXPECT_EQ(world.ActiveScene(), "02-Login");
    EXPECT_EQ(world.Forms().InFlightCount(), 0u);
    if (c.action == "login")
    {
        EXPECT_FALSE(world.Prefs().HasKey("Email"));
        EXPECT_EQ(GB::Credentials().Get("Password"), "");
        EXPECT_TRUE(world.RequestsTo("get_progress").empty());
    }
    if (local)
    {
        EXPECT_EQ(GB::GetProfileData(Profile_Character::King), LocalKing()) << "the local profile is kept";
    }
    EXPECT_TRUE(world.RequestsTo("progressUpdateAdd").empty());
    EXPECT_EQ(world.LinesWithPassword(), std::vector<std::string> {});
}

INSTANTIATE_TEST_SUITE_P(Replies, HostileServer, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// The server is the master copy of six profile slots: a list of 10,000 is cut to its first six
// with one line, a name of a megabyte is cut to the protocol's limit, and the reply, logged as
// it comes, takes a bounded line.
TEST(HostileServerList, TenThousandProfilesAreCutToSixAndALongNameToItsLimit)
{
    LoginWorld world;
    world.Server().SetReply("/Api/login", 200, SignInReply(kReplyEmail, "Zoë", "Núñez"));
    world.Server().SetReply("/Api/get_progress", 200, ProgressReply(kAccountProgress));
    std::vector<Profile> listed;
    for (int i = 0; i < 10'000; ++i)
    {
        // A string literal before a temporary string prepends into it; GCC 12 at -O2 reports that as
        // an impossible overflow (GCC bug 105329), so the text is built front to back instead.
        std::string name = "P";
        name += std::to_string(i);
        listed.emplace_back(static_cast<Profile_Character>(i % 6), 1, name, true, 1, 1, 1, 1, 1, 1);
    }
    listed[1].profile_name = std::string(1'000'000, 'n');
    const std::string reply = ProfileListReply(listed);
    ASSERT_LT(reply.size(), engine::FormRequestSettings {}.maxReplyBytes);
    world.Server().SetReply("/Api/get_profiles", 200, reply);
    world.EnterLogin();
    world.Menu().LoginEmailInput->SetText(kReplyEmail);
    world.Menu().LoginPassIput->SetText(kTypedPassword);
    world.ButtonAt("LoginPanel/LoginButton").Press();
    ASSERT_TRUE(world.PlayAnswering([&] { return world.ActiveScene() == "03-Main"; }));

    ASSERT_EQ(GB::G_Profiles.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(static_cast<int>(GB::G_Profiles[i].profile_char), static_cast<int>(i));
    }
    EXPECT_EQ(GB::G_Profiles[0].profile_name, "P0");
    EXPECT_EQ(GB::G_Profiles[1].profile_name, std::string(AccountClient::kMaxNameBytes, 'n'));
    const auto& log = world.World().Log();
    EXPECT_TRUE(
        log.Contains(engine::Severity::Warning, "The server listed 10000 profiles; the first 6 are kept"));
    EXPECT_TRUE(log.Contains(engine::Severity::Warning,
                             "\"info[1].profile_name\" is longer than 256 bytes; cut to 256"));
    EXPECT_TRUE(log.Contains("10000")) << "the count of the list as the server sent it";
    for (const std::string& line : log.Texts())
    {
        EXPECT_LE(line.size(), engine::Log::kMaxLineBytes + 40);
    }
}

} // namespace
