/*
 * Drives the sign-in scene against a scripted server and checks the synchronisation that follows a
 * login. After the login and get_progress replies, an empty list in memory is filled with a
 * profile for the account holder plus the added local ones. A list of one is then replaced by the
 * get_profiles reply, while a longer one is uploaded profile by profile through progressUpdateAdd.
 * The tests share GB::G_Profiles, the local store and the log with the scene. Local profiles and
 * replies have to be set up before EnterLogin, and frames have to be played before results are
 * read.
 */
#include "LoginWorld.h"
#include "core/GB.h"
#include "platform/storage/CredentialStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <regex>

namespace {

using namespace accounttest;
using ::testing::ElementsAre;

// The tests type this address into the form and also script it as the address in the login reply,
// so it is the one expected in the email field of later requests.
const std::string kReplyEmail = "kid@example.org";
// Pairs of chapter and lesson for pirate, royaute and animals, in that order. The two numbers of
// each pair differ, so a chapter swapped with its lesson shows up in the upload checks.
const ServerProgress kAccountProgress { 2, 3, 1, 4, 3, 1 };
// The key endings searched for each slot. A key kind missing from this array could stay behind in
// the store without HasAnyKeyOf noticing it.
const char* const kSuffixes[] = { "_name",     "_sprite",  "_isadd",    "_pChapter", "_pLesson",
                                  "_kChapter", "_kLesson", "_aChapter", "_aLesson" };

// The six progress numbers differ from those of the account and of the Princess profile, so the
// log line "3, 1, 2, 2, 1, 4" can be tied to this profile alone.
Profile LocalKing()
{
    return Profile(Profile_Character::King, 2, "Léo", true, 3, 1, 2, 2, 1, 4);
}

Profile LocalPrincess()
{
    return Profile(Profile_Character::Princess, 4, "Inès", true, 1, 2, 4, 1, 2, 3);
}

// The first profile made from the account holder's name and the account's progress.
Profile FirstProfile(const std::string& name)
{
    // The first profile takes the Mermaid slot with sprite 0 and counts as added. Callers pass the
    // joined name, first name, one space, last name, as in "Zoë Núñez".
    return Profile(Profile_Character::Mermaid, 0, name, true, kAccountProgress.pirate_chapter,
                   kAccountProgress.pirate_lesson, kAccountProgress.royaute_chapter,
                   kAccountProgress.royaute_lesson, kAccountProgress.animals_chapter,
                   kAccountProgress.animals_lesson);
}

// Bo sits in the Mermaid slot, which the first profile also takes in the local store. A test that
// still finds the account holder's name there after the list was taken therefore shows that the
// list went to memory and not to the store. Bo is also the one element that is not added.
const std::vector<Profile> kServerList {
    Profile(Profile_Character::Moneky, 3, "Ana", true, 2, 1, 1, 1, 1, 1),
    Profile(Profile_Character::Mermaid, 1, "Bo", false, 1, 1, 3, 2, 1, 1),
    Profile(Profile_Character::Pirate_Dad, 5, "Cléo", true, 5, 1, 1, 1, 4, 1),
};

struct Sync : ::testing::Test
{
    // Held in an optional so that a test looping over several cases can destroy the world and
    // build a new one, with another list of scenes if it needs one.
    std::optional<LoginWorld> world { std::in_place };

    // Scripts the replies for login, progress and upload. A test that wants a different answer on
    // one of these paths must set it after this call, because a later call replaces it. The
    // get_profiles path is left out, so a test that reaches it scripts it itself.
    void ScriptAccount(const std::string& fname = "Zoë", const std::string& lname = "Núñez")
    {
        world->Server().SetReply("/Api/login", 200, SignInReply(kReplyEmail, fname, lname));
        world->Server().SetReply("/Api/get_progress", 200, ProgressReply(kAccountProgress));
        world->Server().SetReply("/Api/progressUpdateAdd", 200, R"({"errcode":0})");
    }
    // Only fills in the form and presses the button, so EnterLogin must come first and the caller
    // must play frames afterwards. The typed password is not the one later requests carry: those
    // use kReplyPassword from the login reply.
    void SignIn()
    {
        world->Menu().LoginEmailInput->SetText(kReplyEmail);
        world->Menu().LoginPassIput->SetText(kTypedPassword);
        world->ButtonAt("LoginPanel/LoginButton").Press();
    }
    bool InMainMenu() { return world->ActiveScene() == "03-Main"; }
    // Returns at the first key found. A false result therefore means that the whole slot is gone,
    // while a true result only means that something is left; tests that need the profile intact
    // compare GetProfileData instead.
    bool HasAnyKeyOf(Profile_Character slot)
    {
        for (const char* suffix : kSuffixes)
        {
            if (world->Prefs().HasKey(GB::ProfileKey(slot, suffix)))
            {
                return true;
            }
        }
        return false;
    }
    // An error line that names `part` (a member name, never a value).
    bool LoggedErrorNaming(const std::string& part)
    {
        for (const engine::LogLine& line : world->World().Log().Lines())
        {
            if (line.severity == engine::Severity::Error && line.text.find(part) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }
    // The lines appear in this order, others between them allowed.
    bool LoggedInOrder(const std::vector<std::string>& expected)
    {
        size_t next = 0;
        for (const std::string& line : world->World().Log().Texts())
        {
            // Each log line can match one expected entry at most, so three "ddd" entries need
            // three separate lines. The bounds check comes first and keeps expected[next] from
            // being read once the last entry is matched; an empty list counts as found.
            next += next < expected.size() && line == expected[next] ? 1 : 0;
        }
        return next == expected.size();
    }
    // Keeps the order in which the request carried its fields, so a comparison with ElementsAre
    // checks the order as well as the values.
    std::vector<std::string> Fields(const engine::testing::RecordedRequest& request)
    {
        std::vector<std::string> values;
        for (const auto& field : request.fields)
        {
            values.push_back(field.name + "=" + field.value);
        }
        return values;
    }
};

TEST_F(Sync, AFirstSignInWithTwoLocalProfilesUploadsThreeProfilesThreeTenthsApart)
{
    GB::SaveProfile(LocalKing());
    GB::SaveProfile(LocalPrincess());
    // This slot has data but is not marked as added. It must be left out of the upload, or the
    // list would hold four profiles instead of three.
    GB::SaveProfile(Profile(Profile_Character::Moneky, 1, "Not added", false, 1, 1, 1, 1, 1, 1));
    ScriptAccount();
    world->EnterLogin();
    SignIn();

    // The scene logs "ddd" once for each upload it starts, so the times of that line stand in for
    // the start times of the uploads.
    ASSERT_TRUE(world->PlayAnswering([&] { return world->TimesOfLine("ddd").size() == 3; }));
    EXPECT_EQ(world->ActiveScene(), "02-Login");
    EXPECT_TRUE(world->IsLoading()) << "the overlay stays up until the scene changes";
    ASSERT_TRUE(world->PlayAnswering([&] { return InMainMenu(); }));

    const std::vector<Profile> expected { FirstProfile("Zoë Núñez"), LocalKing(), LocalPrincess() };
    EXPECT_EQ(GB::G_Profiles, expected);

    // One upload every 0.3 s, none waiting for the one before; the scene 0.3 s after the last.
    const std::vector<double> starts = world->TimesOfLine("ddd");
    EXPECT_NEAR(starts[1] - starts[0], 0.3, 1e-6);
    EXPECT_NEAR(starts[2] - starts[1], 0.3, 1e-6);
    // The clock still stands where the play loop stopped, so the difference is the 0.3 s wait plus
    // one frame of 1/60 s, about 0.3167 s. Playing more frames before this line would break the
    // check.
    EXPECT_NEAR(world->World().GetRuntime().GetTime().TimeSeconds() - starts[2], 0.3 + 1.0 / 60, 1e-6);

    const auto uploads = world->RequestsTo("progressUpdateAdd");
    ASSERT_EQ(uploads.size(), 3u);
    // Shows the whole request once. The password is the one from the login reply, and the last six
    // values are kAccountProgress, 2, 3, 1, 4, 3, 1.
    EXPECT_THAT(Fields(uploads[0]),
                ElementsAre("email=kid@example.org", "password=" + kReplyPassword, "profile_num=0",
                            "profile_spriteIdx=0", "profile_name=Zoë Núñez", "profile_isadded=1",
                            "pirate_chapter=2", "pirate_lesson=3", "royaute_chapter=1", "royaute_lesson=4",
                            "animals_chapter=3", "animals_lesson=1"));
    // By the order checked above, field 2 is profile_num and field 4 is profile_name. King and
    // Princess go out under 2 and 4, their slot numbers, and not under 1 and 2, their positions in
    // the list.
    EXPECT_EQ(uploads[1].fields[2].value, "2");
    EXPECT_EQ(uploads[1].fields[4].value, "Léo");
    EXPECT_EQ(uploads[2].fields[2].value, "4");
    // With three profiles in memory the list is sent to the server and not fetched from it; the
    // two roads exclude each other.
    EXPECT_TRUE(world->RequestsTo("get_profiles").empty());

    // The taken slots are removed, the first profile written, the slot not added left alone.
    EXPECT_FALSE(HasAnyKeyOf(Profile_Character::King));
    EXPECT_FALSE(HasAnyKeyOf(Profile_Character::Princess));
    EXPECT_EQ(GB::GetProfileData(Profile_Character::Mermaid), FirstProfile("Zoë Núñez"));
    EXPECT_EQ(world->Prefs().GetText("EmailMermaid_isadd", ""), "t");
    EXPECT_EQ(world->Prefs().GetText("EmailMoneky_name", ""), "Not added");
    // The fourth number of the account's progress. King has 2 and Princess 1 in this place, so
    // uploading them has not changed the current progress.
    EXPECT_EQ(GB::G_curRoyauteLesson, 4);

    EXPECT_TRUE(LoggedInOrder({ "3", "profile Count : 3", "2, 3, 1, 4, 3, 1", "ddd", "3, 1, 2, 2, 1, 4",
                                "ddd", "1, 2, 4, 1, 2, 3", "ddd" }));
    EXPECT_EQ(world->LinesWithPassword(), std::vector<std::string> {});
}

TEST_F(Sync, UploadsDoNotWaitForRepliesAndTheSceneChangesBeforeThem)
{
    GB::SaveProfile(LocalKing());
    GB::SaveProfile(LocalPrincess());
    ScriptAccount();
    world->Server().SetReply("/Api/progressUpdateAdd", 200, R"({"errcode":0,"held":true})");
    // Replies on this path are held back from here on, while the requests still arrive and are
    // recorded. That lets the test look at the state between sending and confirmation.
    world->Server().CloseGate("/Api/progressUpdateAdd");
    world->EnterLogin();
    SignIn();
    ASSERT_TRUE(world->PlayUntil([&] { return world->RequestsTo("progressUpdateAdd").size() == 3; }));
    EXPECT_EQ(world->Forms().InFlightCount(), 3u) << "three uploads in flight at once";
    ASSERT_TRUE(world->PlayUntil([&] { return InMainMenu(); }));

    EXPECT_TRUE(HasAnyKeyOf(Profile_Character::King)) << "not confirmed yet";

    // The uploads outlive the login scene: replies that come now are still handled, and confirm
    // the profiles that wait in the local store.
    world->Server().OpenGate("/Api/progressUpdateAdd");
    // Nothing in the login scene is left to drive the uploads by now, so these frames show that
    // reply handling goes on in the main menu.
    world->PlayFramesAnswering(10);
    // The extra member makes this body 25 bytes long instead of the usual 13, so the three lines
    // counted can only come from the replies that were held.
    EXPECT_EQ(world->World().Log().Count("progressUpdateAdd reply: errcode 0, " +
                                         std::to_string(std::string(R"({"errcode":0,"held":true})").size()) +
                                         " bytes"),
              3u);
    EXPECT_FALSE(HasAnyKeyOf(Profile_Character::King));
    EXPECT_FALSE(HasAnyKeyOf(Profile_Character::Princess));
}

TEST_F(Sync, AFirstSignInWithoutLocalProfilesTakesTheServersListInItsOrder)
{
    ScriptAccount("Zoë", "");
    world->Server().SetReply("/Api/get_profiles", 200, ProfileListReply(kServerList));
    world->EnterLogin();
    SignIn();
    ASSERT_TRUE(world->PlayAnswering([&] { return InMainMenu(); }));

    EXPECT_EQ(GB::G_Profiles, kServerList) << "an element not added is still listed";
    // The list is asked for by address alone; the request has no password field.
    EXPECT_EQ(world->RequestsTo("get_profiles")[0].fields, (engine::FormFields { { "email", kReplyEmail } }));
    EXPECT_TRUE(world->RequestsTo("progressUpdateAdd").empty());
    EXPECT_EQ(GB::GetProfileData(Profile_Character::Mermaid), FirstProfile("Zoë "))
        << "the first profile stays in the local store, with one trailing space for an empty last name";
    EXPECT_TRUE(LoggedInOrder(
        { "1", "--signed-in account",
          "get_profiles reply: errcode 0, " + std::to_string(ProfileListReply(kServerList).size()) + " bytes",
          "3" }));
}

// The log is what a parent sends along with a fault report: neither road of a first sign-in (the
// local profiles uploaded, or the server's list taken) leaves an address, a name or a reply in it.
TEST_F(Sync, TheLogOfASignInAndItsSyncHoldsNoAddressNoNameAndNoReply)
{
    const std::vector<std::string> names { "Zoë", "Núñez", "Léo", "Inès", "Ana", "Bo", "Cléo" };
    for (bool localProfiles : { true, false })
    {
        SCOPED_TRACE(localProfiles ? "local profiles uploaded" : "the server's list taken");
        // The second case expects the list to be fetched. That only works if the new world starts
        // without the three profiles the first case left in GB::G_Profiles, since these would be
        // uploaded instead.
        world.reset();
        world.emplace();
        if (localProfiles)
        {
            GB::SaveProfile(LocalKing());
            GB::SaveProfile(LocalPrincess());
        }
        ScriptAccount();
        // Scripted in both cases although only the second one asks for it; the request counts
        // below prove which road was taken.
        world->Server().SetReply("/Api/get_profiles", 200, ProfileListReply(kServerList));
        world->EnterLogin();
        SignIn();
        ASSERT_TRUE(world->PlayAnswering([&] { return InMainMenu(); }));
        // The scene changes without waiting for the upload replies, so more frames are needed for
        // their lines to reach the log before it is searched.
        world->PlayFramesAnswering(10);
        const size_t uploads = world->RequestsTo("progressUpdateAdd").size();
        EXPECT_EQ(uploads, localProfiles ? 3u : 0u);
        EXPECT_EQ(world->RequestsTo("get_profiles").size(), localProfiles ? 0u : 1u);
        // The scripted body {"errcode":0} is 13 bytes long. In the second case both sides are 0.
        EXPECT_EQ(world->World().Log().Count("progressUpdateAdd reply: errcode 0, 13 bytes"), uploads)
            << "each reply leaves its errcode and size";

        for (const std::string& line : world->World().Log().Texts())
        {
            EXPECT_EQ(line.find('@'), std::string::npos) << line;
            // An opening brace followed by a quote is how the scripted JSON objects begin, so this
            // finds a body that was logged whatever its members are.
            EXPECT_EQ(line.find("{\""), std::string::npos) << "a reply body: " << line;
            EXPECT_EQ(line.find(kTypedPassword), std::string::npos) << line;
            for (const std::string& name : names)
            {
                // The name must stand between non-letters or at an end of the line. "Bo" is thus
                // found in "name Bo," but not in "Body", which a plain search would report by
                // mistake.
                const std::regex word("(^|[^[:alpha:]])" + name + "($|[^[:alpha:]])");
                EXPECT_FALSE(std::regex_search(line, word)) << "names " << name << ": " << line;
            }
        }
        EXPECT_EQ(GB::G_Profiles.size(), localProfiles ? 3u : kServerList.size()) << "nothing lost";
    }
}

TEST_F(Sync, ASecondSignInWithOneProfileInMemoryReplacesTheListWithTheServers)
{
    ScriptAccount();
    world->Server().SetReply("/Api/get_profiles", 200, ProfileListReply({ kServerList[0] }));
    world->EnterLogin();
    SignIn();
    ASSERT_TRUE(world->PlayAnswering([&] { return InMainMenu(); }));
    // Leaves exactly one profile in memory, the condition for the second sign-in to fetch the list
    // again.
    ASSERT_EQ(GB::G_Profiles, (std::vector<Profile> { kServerList[0] }));

    // Back to the login scene in the same run; the account holder's name changed meanwhile.
    ScriptAccount("Renamed", "Holder");
    // Shares no element with the first list and is in reverse order, so merging, appending or
    // sorting would each give a different result.
    world->Server().SetReply("/Api/get_profiles", 200, ProfileListReply({ kServerList[2], kServerList[1] }));
    world->EnterLogin();
    ASSERT_TRUE(world->PlayAnswering([&] { return world->ActiveScene() == "03-Main"; }))
        << "the stored account signs in again at scene start";

    EXPECT_EQ(GB::G_Profiles, (std::vector<Profile> { kServerList[2], kServerList[1] }));
    // The login reply now says "Renamed Holder", yet the stored profile keeps the old name: a
    // first profile is made only while the list in memory is empty.
    EXPECT_EQ(GB::GetProfileData(Profile_Character::Mermaid).profile_name, "Zoë Núñez")
        << "no first profile was made the second time";
    EXPECT_EQ(world->RequestsTo("login").size(), 2u);
    EXPECT_EQ(world->RequestsTo("get_profiles").size(), 2u);
    EXPECT_TRUE(world->RequestsTo("progressUpdateAdd").empty());
}

TEST_F(Sync, TheSceneAfterASignInFollowsTheExpansionFileCheck)
{
    for (bool expansion : { false, true })
    {
        world.reset();
        // Both scenes are in the build order in both cases, so the choice depends on the platform
        // and data path alone and not on which scene exists.
        world.emplace(std::vector<std::string> { "04-Expansion", "03-Main" });
        if (expansion)
        {
            world->World().GetRuntime().GetApplication().SetPlatform(engine::PlatformKind::Android);
            // Android keeps expansion files as .obb, and this path together with the platform set
            // above makes the run look like one that has such a file.
            world->World().GetRuntime().GetApplication().SetDataPath("/data/main.1.app.obb/files");
        }
        ScriptAccount();
        world->Server().SetReply("/Api/get_profiles", 200, ProfileListReply(kServerList));
        world->EnterLogin();
        SignIn();
        // Waits for the login scene to be left and not for a particular scene, so a wrong choice
        // fails at the next check with both names instead of timing out.
        ASSERT_TRUE(world->PlayAnswering([&] { return world->ActiveScene() != "02-Login"; }));
        EXPECT_EQ(world->ActiveScene(), expansion ? "04-Expansion" : "03-Main");
    }
}

// --- The server failing in the middle of a synchronisation

TEST_F(Sync, AProgressFailureShowsTheConnectionProblemAndKeepsTheLocalProfiles)
{
    // The same outcome is required whether the server answers with 503 or the connection breaks
    // without an answer.
    for (bool drop : { false, true })
    {
        world.reset();
        world.emplace();
        GB::SaveProfile(LocalKing());
        GB::SaveProfile(LocalPrincess());
        ScriptAccount();
        if (drop)
        {
            world->Server().SetDropConnection("/Api/get_progress");
        }
        else
        {
            world->Server().SetReply("/Api/get_progress", 503, "{}");
        }
        world->EnterLogin();
        SignIn();
        ASSERT_TRUE(world->PlayAnswering([&] { return world->IsShown(world->Menu().LoginErrorMsg); }));
        // About one more second of play, so that a scene change or an upload that starts late
        // would still be caught by the checks below.
        world->PlayFramesAnswering(60);

        EXPECT_EQ(world->Menu().NotifyLoginMsgText->Text(), world->Text("connection_problem"));
        EXPECT_FALSE(world->IsLoading());
        EXPECT_EQ(world->ActiveScene(), "02-Login");
        // Progress is needed to make the first profile, so a failure here stops the run before the
        // list in memory or the store is touched.
        EXPECT_TRUE(GB::G_Profiles.empty()) << "no profile is made";
        EXPECT_EQ(GB::GetProfileData(Profile_Character::King), LocalKing());
        EXPECT_EQ(GB::GetProfileData(Profile_Character::Princess), LocalPrincess());
        EXPECT_FALSE(HasAnyKeyOf(Profile_Character::Mermaid));
        EXPECT_TRUE(world->RequestsTo("progressUpdateAdd").empty());

        // The user may sign in again once the server answers.
        world->Server().SetReply("/Api/get_progress", 200, ProgressReply(kAccountProgress));
        SignIn();
        ASSERT_TRUE(world->PlayAnswering([&] { return InMainMenu(); }));
        // The first profile, King and Princess: the failed attempt cost no local profile and left
        // nothing that is now counted twice.
        EXPECT_EQ(GB::G_Profiles.size(), 3u);
    }
}

TEST_F(Sync, AProgressReplyThatCannotBeReadShowsTheConnectionProblem)
{
    GB::SaveProfile(LocalKing());
    ScriptAccount();
    // Only royaute_lesson is unreadable, a string where a number belongs, and valid members stand
    // both before and after it.
    world->Server().SetReply("/Api/get_progress", 200,
                             R"({"info":{"pirate_chapter":2,"pirate_lesson":3,"royaute_chapter":1,)"
                             R"("royaute_lesson":"four","animals_chapter":3,"animals_lesson":1}})");
    world->EnterLogin();
    SignIn();
    ASSERT_TRUE(world->PlayAnswering([&] { return world->RequestsTo("get_progress").size() == 1; }));
    world->PlayFramesAnswering(60);

    EXPECT_TRUE(LoggedErrorNaming("royaute_lesson"));
    EXPECT_FALSE(world->IsLoading());
    EXPECT_TRUE(world->IsShown(world->Menu().LoginErrorMsg));
    EXPECT_EQ(world->Menu().NotifyLoginMsgText->Text(), world->Text("connection_problem"));
    EXPECT_EQ(world->ActiveScene(), "02-Login");
    EXPECT_TRUE(GB::G_Profiles.empty());
    // The reply gave 2 for this member, ahead of the bad one. That it is still 1 shows that the
    // values are taken over only after the whole reply has been read.
    EXPECT_EQ(GB::G_curPirateChapter, 1) << "nothing of the reply is taken";
    EXPECT_EQ(GB::GetProfileData(Profile_Character::King), LocalKing());
}

// The overlay once stayed up for good; the user now gets the login screen back with the notice,
// and the way to try again or sign out.
TEST_F(Sync, AProfileListFailureShowsTheConnectionProblemAndOffersToTryAgain)
{
    ScriptAccount();
    world->Server().SetReply("/Api/get_profiles", 502, "{}");
    world->EnterLogin();
    SignIn();
    ASSERT_TRUE(world->PlayAnswering([&] { return world->RequestsTo("get_profiles").size() == 1; }));
    world->PlayFramesAnswering(60);

    EXPECT_TRUE(world->World().Log().Contains(engine::Severity::Warning, "HTTP/1.1 502 Bad Gateway"));
    EXPECT_FALSE(world->IsLoading());
    EXPECT_TRUE(world->IsShown(world->Menu().LoginErrorMsg));
    EXPECT_EQ(world->Menu().NotifyLoginMsgText->Text(), world->Text("connection_problem"));
    EXPECT_TRUE(world->IsShown(world->Menu().RetryBtnObj));
    EXPECT_TRUE(world->IsShown(world->Menu().SignOutBtnObj));
    EXPECT_EQ(world->ActiveScene(), "02-Login");
    // The first profile is made before the list is asked for, so it stays in memory and in the
    // store when the request fails. The retry thus finds one profile and fetches again instead of
    // uploading.
    EXPECT_EQ(GB::G_Profiles, (std::vector<Profile> { FirstProfile("Zoë Núñez") }));
    EXPECT_EQ(GB::GetProfileData(Profile_Character::Mermaid), FirstProfile("Zoë Núñez"));

    world->Server().SetReply("/Api/get_profiles", 200, ProfileListReply(kServerList));
    // A retry runs the whole sign-in again from the stored account, without the form, which is why
    // a second login request is counted below.
    world->ButtonAt("LoginErrorMsg/RetryButton").Press();
    EXPECT_TRUE(world->IsLoading());
    ASSERT_TRUE(world->PlayAnswering([&] { return InMainMenu(); }));
    EXPECT_EQ(world->RequestsTo("login").size(), 2u);
    EXPECT_EQ(world->RequestsTo("login").back().fields.at(1).value, kReplyPassword) << "the stored password";
    EXPECT_EQ(GB::G_Profiles, kServerList);
}

TEST_F(Sync, AStoredAccountThatCannotBeReachedCanBeSignedOutOfAndStaysSignedOut)
{
    // The stored account is used when the scene starts, so it has to be in place before
    // EnterLogin; this test never calls SignIn.
    world->StoreSignedIn(kReplyEmail, kStoredPassword);
    ASSERT_TRUE(world->Prefs().SetText("FirstName", "Zoë"));
    world->UseClosedPort();
    world->EnterLogin();
    ASSERT_TRUE(world->PlayAnswering([&] { return world->IsShown(world->Menu().LoginErrorMsg); }));
    // This text belongs to a login that cannot reach the server. A failure after a good login, in
    // get_progress or get_profiles, gives connection_problem instead, even when the connection was
    // cut.
    EXPECT_EQ(world->Menu().NotifyLoginMsgText->Text(), world->Text("internet_connection_check"));
    EXPECT_FALSE(world->IsLoading());
    ASSERT_TRUE(world->IsShown(world->Menu().SignOutBtnObj));
    EXPECT_TRUE(world->IsShown(world->Menu().RetryBtnObj));

    world->ButtonAt("LoginErrorMsg/SignOutButton").Press();
    EXPECT_FALSE(world->IsShown(world->Menu().LoginErrorMsg));
    EXPECT_FALSE(world->Prefs().HasKey("Email"));
    EXPECT_FALSE(world->Prefs().HasKey("FirstName"));
    // The address and first name are in the preferences but the password is in the credential
    // store, so signing out has to clear both places.
    EXPECT_EQ(GB::Credentials().Get("Password"), "");
    EXPECT_EQ(world->Menu().LoginEmailInput->Text(), "");
    EXPECT_EQ(world->Menu().LoginPassIput->Text(), "");
    EXPECT_TRUE(world->World().Log().Contains("Signed out from the sign-in screen"));

    // The next start no longer signs in by itself.
    world->EnterLogin();
    // The port is still closed, so an automatic sign-in would show itself within these frames
    // through the overlay or the error box.
    world->PlayFramesAnswering(30);
    EXPECT_FALSE(world->IsLoading());
    EXPECT_FALSE(world->IsShown(world->Menu().LoginErrorMsg));
}

// The login never succeeded, so no account was stored. Retry and sign-out both work on a stored
// account and stay hidden; the form itself is the way to try again.
TEST_F(Sync, AFailureWithoutAStoredAccountShowsTheBoxWithoutTheWayOut)
{
    world->UseClosedPort();
    world->EnterLogin();
    SignIn();
    ASSERT_TRUE(world->PlayAnswering([&] { return world->IsShown(world->Menu().LoginErrorMsg); }));
    EXPECT_EQ(world->Menu().NotifyLoginMsgText->Text(), world->Text("internet_connection_check"));
    EXPECT_FALSE(world->IsShown(world->Menu().SignOutBtnObj));
    EXPECT_FALSE(world->IsShown(world->Menu().RetryBtnObj));
}

TEST_F(Sync, AProfileListWithABadElementLeavesTheListAsItWas)
{
    ScriptAccount();
    std::string reply = ProfileListReply(kServerList);
    // The 19 characters are exactly "profile_name":"Bo" with its quotes. Bo is the second of three
    // elements, so a reader that filled the list as it went would already have taken Ana. If the
    // text were not found, replace would throw and the test would fail instead of running with an
    // unchanged reply.
    reply.replace(reply.find(R"("profile_name":"Bo")"), 19, R"("profile_nom":"Bo")");
    world->Server().SetReply("/Api/get_profiles", 200, reply);
    world->EnterLogin();
    SignIn();
    ASSERT_TRUE(world->PlayAnswering([&] { return world->RequestsTo("get_profiles").size() == 1; }));
    world->PlayFramesAnswering(60);

    EXPECT_TRUE(LoggedErrorNaming("profile_name"));
    EXPECT_EQ(GB::G_Profiles, (std::vector<Profile> { FirstProfile("Zoë Núñez") }))
        << "not half of the server's list";
    EXPECT_EQ(world->ActiveScene(), "02-Login");
    EXPECT_FALSE(world->IsLoading());
    EXPECT_EQ(world->Menu().NotifyLoginMsgText->Text(), world->Text("connection_problem"));
}

TEST_F(Sync, FailedUploadsStillChangeSceneAndPutTheLocalProfilesBack)
{
    GB::SaveProfile(LocalKing());
    GB::SaveProfile(LocalPrincess());
    ScriptAccount();
    // Must follow ScriptAccount, which scripts a successful answer for the same path.
    world->Server().SetReply("/Api/progressUpdateAdd", 503, "{}");
    world->EnterLogin();
    SignIn();
    ASSERT_TRUE(world->PlayAnswering([&] { return InMainMenu(); }));

    EXPECT_EQ(world->RequestsTo("progressUpdateAdd").size(), 3u);
    // The list in memory keeps its three profiles whatever becomes of the uploads.
    EXPECT_EQ(GB::G_Profiles.size(), 3u);
    EXPECT_EQ(GB::GetProfileData(Profile_Character::King), LocalKing())
        << "neither the server nor the store would hold it otherwise";
    EXPECT_EQ(GB::GetProfileData(Profile_Character::Princess), LocalPrincess());
    EXPECT_EQ(GB::GetProfileData(Profile_Character::Mermaid), FirstProfile("Zoë Núñez"));
}

TEST_F(Sync, AFailedUploadOfAProfileFromTheServerWritesNothingLocally)
{
    // A run whose list came from the server: an upload of those profiles that fails leaves the local
    // store alone.
    ScriptAccount();
    world->Server().SetReply("/Api/get_profiles", 200, ProfileListReply(kServerList));
    world->EnterLogin();
    SignIn();
    ASSERT_TRUE(world->PlayAnswering([&] { return InMainMenu(); }));
    world->Server().SetReply("/Api/progressUpdateAdd", 503, "{}");
    world->EnterLogin();
    ASSERT_TRUE(world->PlayAnswering([&] { return InMainMenu(); }));

    // Bo goes out too although not added: a list already in memory is sent whole, whereas
    // collecting from the local store passes over slots that are not added.
    EXPECT_EQ(world->RequestsTo("progressUpdateAdd").size(), 3u) << "three profiles in memory are uploaded";
    EXPECT_FALSE(HasAnyKeyOf(Profile_Character::Moneky));
    EXPECT_FALSE(HasAnyKeyOf(Profile_Character::Pirate_Dad));
    // Bo was uploaded from this same slot and failed. Writing him back would have replaced the
    // account holder's profile, which was never his local copy.
    EXPECT_EQ(GB::GetProfileData(Profile_Character::Mermaid), FirstProfile("Zoë Núñez"));
}

// A local profile once had its keys removed before its upload; an upload that failed after the
// scene change then lost it. Now the keys go only with the server's confirmation, which counts
// even when it comes after the scene change; a failure at any time leaves the profile for the next
// sign-in, which sends it to the same slot again, so the server still holds it once.
TEST_F(Sync, ALocalProfileLeavesTheStoreOnlyOnceTheServerConfirmedItsUpload)
{
    GB::SaveProfile(LocalKing());
    GB::SaveProfile(LocalPrincess());
    ScriptAccount();
    world->Server().CloseGate("/Api/progressUpdateAdd");
    world->EnterLogin();
    SignIn();
    ASSERT_TRUE(world->PlayUntil([&] { return InMainMenu(); }));
    ASSERT_TRUE(world->PlayUntil([&] { return world->RequestsTo("progressUpdateAdd").size() == 3; }));
    EXPECT_EQ(GB::GetProfileData(Profile_Character::King), LocalKing()) << "no confirmation yet";
    EXPECT_EQ(GB::GetProfileData(Profile_Character::Princess), LocalPrincess());

    // After the scene change the replies are lost on the way back, as if the server had stored
    // the profiles and the line then broke.
    world->Server().SetDropConnection("/Api/progressUpdateAdd");
    // The drop is set before the gate opens. The other way round, the held replies could go out as
    // confirmations and the keys would be removed.
    world->Server().OpenGate("/Api/progressUpdateAdd");
    ASSERT_TRUE(world->PlayUntil([&] { return world->Forms().InFlightCount() == 0; }));
    EXPECT_EQ(GB::GetProfileData(Profile_Character::King), LocalKing()) << "kept for the next sign-in";
    EXPECT_EQ(GB::GetProfileData(Profile_Character::Princess), LocalPrincess());

    // The next run (an empty list in memory) signs in again: both are sent again, to their own
    // slots, and confirmed.
    GB::G_Profiles.clear();
    // libcurl may send a request again whose connection died before any answer.
    const size_t firstRun = world->RequestsTo("progressUpdateAdd").size();
    // Also puts the successful upload reply back in place of the dropped connection, so that this
    // run can be confirmed.
    ScriptAccount();
    world->EnterLogin(); // the stored account signs in by itself
    ASSERT_TRUE(world->PlayAnswering([&] { return InMainMenu(); }));
    // The scene change does not wait for confirmations, so the keys can be checked only once no
    // request is in flight.
    ASSERT_TRUE(world->PlayUntil([&] { return world->Forms().InFlightCount() == 0; }));
    EXPECT_EQ(world->RequestsTo("login").size(), 2u);
    const auto uploads = world->RequestsTo("progressUpdateAdd");
    ASSERT_EQ(uploads.size(), firstRun + 3);
    std::vector<std::string> slots;
    for (size_t i = 0; i < uploads.size(); ++i)
    {
        EXPECT_THAT(uploads[i].fields.at(2).value, ::testing::AnyOf("0", "2", "4")) << "each to its own slot";
        // Requests of the first run may have been repeated, so their number is not fixed. Only
        // those after firstRun have a known order: the first profile, then King, then Princess.
        if (i >= firstRun)
        {
            slots.push_back(uploads[i].fields.at(2).value);
        }
    }
    EXPECT_THAT(slots, ElementsAre("0", "2", "4"));
    EXPECT_TRUE(world->RequestsTo("addProfile").empty()) << "nothing that would take a second slot";
    EXPECT_FALSE(HasAnyKeyOf(Profile_Character::King)) << "confirmed: gone from the local store";
    EXPECT_FALSE(HasAnyKeyOf(Profile_Character::Princess));
}

TEST_F(Sync, AConfirmationAfterTheSceneChangeStillCounts)
{
    GB::SaveProfile(LocalKing());
    ScriptAccount();
    world->Server().CloseGate("/Api/progressUpdateAdd");
    world->EnterLogin();
    SignIn();
    ASSERT_TRUE(world->PlayUntil([&] { return InMainMenu(); }));
    // Two uploads, the first profile and King.
    ASSERT_TRUE(world->PlayUntil([&] { return world->RequestsTo("progressUpdateAdd").size() == 2; }));
    EXPECT_TRUE(HasAnyKeyOf(Profile_Character::King));
    world->Server().OpenGate("/Api/progressUpdateAdd");
    ASSERT_TRUE(world->PlayUntil([&] { return world->Forms().InFlightCount() == 0; }));
    EXPECT_FALSE(HasAnyKeyOf(Profile_Character::King));
    // A confirmation removes the copy in the store only; the profile stays in the list in memory.
    EXPECT_EQ(GB::G_Profiles.size(), 2u);
}

} // namespace

namespace {

// A build without the main menu: a sign-in or a skip must leave a screen that answers.
TEST(SceneAfterLogin, AMenuThatCannotOpenGivesTheSignInScreenBackWithANotice)
{
    // The empty list leaves no scene to go on to. Login and synchronisation succeed, and only the
    // last step, opening the next scene, fails.
    LoginWorld world(std::vector<std::string> {});
    world.Server().SetReply("/Api/login", 200, SignInReply(kReplyEmail, "Zoë", "Núñez"));
    world.Server().SetReply("/Api/get_progress", 200, ProgressReply(kAccountProgress));
    world.Server().SetReply("/Api/get_profiles", 200, ProfileListReply(kServerList));
    world.EnterLogin();
    world.Menu().LoginEmailInput->SetText(kReplyEmail);
    world.Menu().LoginPassIput->SetText(kTypedPassword);
    world.ButtonAt("LoginPanel/LoginButton").Press();
    ASSERT_TRUE(world.PlayAnswering([&] { return world.IsShown(world.Menu().LoginErrorMsg); }));
    EXPECT_EQ(world.Menu().NotifyLoginMsgText->Text(), world.Text("scene_open_failed"));
    EXPECT_FALSE(world.IsLoading());
    // The login itself went through and its account is stored, so the box offers the way out here.
    EXPECT_TRUE(world.IsShown(world.Menu().SignOutBtnObj));
    EXPECT_EQ(world.ActiveScene(), "02-Login");
    EXPECT_TRUE(world.World().Log().Contains(
        engine::Severity::Error,
        "The scene after the sign-in cannot be opened: it is not in the build order"));

    // Signing out closes the error box and drops the stored account, so the skip that follows
    // starts from a plain sign-in screen.
    world.ButtonAt("LoginErrorMsg/SignOutButton").Press();
    world.ButtonAt("LoginPanel/SkipButton").Press();
    EXPECT_TRUE(GB::isSkipLogin);
    // The flag is set as soon as the button is pressed and is taken back only when opening the
    // scene fails, which happens within these 2.5 s.
    world.World().PlaySeconds(2.5);
    EXPECT_EQ(world.ActiveScene(), "02-Login");
    EXPECT_FALSE(GB::isSkipLogin) << "a sign-in after this must not count as skipped";
}

} // namespace
