/*
 * Checks what the account actions send and what they make of replies they accept. The table test
 * runs each listed action once and compares its form in field order, then its outcome and the log.
 * The single tests look closer at the values read from a reply, at where a sign-in is stored, and
 * at timing: a closed gate on the server holds a reply back, so a test can act while requests are
 * in flight. The routines fill the outcomes, so these are read only after PlayToEnd, or after
 * leaving the scene has ended the routine.
 */
#include "AccountWorld.h"
#include "core/GB.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"

#include <gtest/gtest.h>

namespace {

using namespace accounttest;
using engine::FormFields;

// Theme is a number while chapter, section and profile_max_count are quoted, so one reply covers
// both spellings. Its pass must stay equal to kReplyPassword, which the sign-in tests expect to
// get back.
const std::string kSignInReply =
    R"({"errcode":0,"info":{"email":"kid@example.org","pass":"Reply-Pa55!","fname":"Zoë","lname":"Núñez",)"
    R"("Theme":1,"chapter":"2","section":"3","profile_max_count":"6"}})";

// The values 2, 3, 4, 5, -1 and 0 all differ, so two members swapped in reading would show. There
// is no errcode, which the log reports as "none".
const std::string kProgressReply =
    R"({"info":{"pirate_chapter":2,"pirate_lesson":"3","royaute_chapter":4,"royaute_lesson":5,)"
    R"("animals_chapter":"-1","animals_lesson":0}})";

// The profile record of AddedProfile(), with or without the stored password.
FormFields AddedRecord(bool withPassword)
{
    FormFields fields { { "email", kStoredEmail } };
    // The position counts, because forms are compared in order: the password comes right after the
    // email. progressUpdateAdd sends it, addProfile does not.
    if (withPassword)
    {
        fields.push_back({ "password", kStoredPassword });
    }
    // The name holds &, = and +, which have meanings of their own in a URL-encoded form, so it
    // arrives intact only if they are escaped.
    fields.insert(fields.end(), { { "profile_num", "2" },
                                  { "profile_spriteIdx", "3" },
                                  { "profile_name", "Léa & Zoë=1+" },
                                  { "profile_isadded", "1" },
                                  { "pirate_chapter", "2" },
                                  { "pirate_lesson", "4" },
                                  { "royaute_chapter", "3" },
                                  { "royaute_lesson", "1" },
                                  { "animals_chapter", "5" },
                                  { "animals_lesson", "2" } });
    return fields;
}

struct FormCase
{
    std::string action;
    FormFields fields;
    std::string reply;
    // Written once the reply is handled, after the action's lines before sending.
    std::vector<std::string> linesAfter;
};

// What the log keeps of a reply: its errcode and its size, never its text.
std::string Kept(const std::string& action, const std::string& errcode, const std::string& reply)
{
    // For updateProfile and {"errcode":0} this gives "updateProfile reply: errcode 0, 13 bytes".
    // The size is in bytes, not letters.
    return action + " reply: errcode " + errcode + ", " + std::to_string(reply.size()) + " bytes";
}

const std::vector<FormCase>& FormCases()
{
    // The replies to addProfile and del_profile are not JSON, the second being empty, and still
    // count as successes: they are only logged, as unreadable, with 10 and 0 bytes.
    static const std::vector<FormCase> cases {
        { "login", { { "email", "kid@example.org" }, { "password", kTypedPassword } }, kSignInReply, {} },
        { "socialLogin", { { "name", "Núñez" }, { "email", "apple.kid@example.org" } }, kSignInReply, {} },
        { "regUser",
          { { "fname", "Zoë" },
            { "lname", "" },
            { "email", "new.kid@example.org" },
            { "password", kTypedPassword } },
          R"({"errcode":0})",
          { "RegisterUser -> Register Success :   errcode 0, 13 bytes" } },
        { "forgetPWD",
          { { "email", "lost@example.org" } },
          R"({"errcode":"0"})",
          { "ForgetPassword -> Forget Pass Ok: errcode 0, 15 bytes" } },
        { "get_progress",
          { { "email", "reply@example.org" } },
          kProgressReply,
          { Kept("get_progress", "none", kProgressReply) } },
        { "get_profiles",
          { { "email", kStoredEmail } },
          R"({"info":[]})",
          { Kept("get_profiles", "none", R"({"info":[]})") } },
        { "progressUpdateAdd",
          AddedRecord(true),
          R"({"errcode":0,"msg":"saved"})",
          { Kept("progressUpdateAdd", "0", R"({"errcode":0,"msg":"saved"})") } },
        { "addProfile",
          AddedRecord(false),
          "added\nfine",
          { Kept("addProfile", "unreadable", "added\nfine") } },
        { "updateProfile",
          { { "email", kStoredEmail },
            { "profile_num", "3" },
            { "profile_spriteIdx", "-1" },
            { "profile_name", "Ñu" },
            { "profile_isadded", "0" },
            { "pirate_chapter", "1" },
            { "pirate_lesson", "6" },
            { "royaute_chapter", "2" },
            { "royaute_lesson", "3" },
            { "animals_chapter", "4" },
            { "animals_lesson", "5" } },
          R"({"errcode":0})",
          { Kept("updateProfile", "0", R"({"errcode":0})") } },
        { "del_profile",
          { { "email", kStoredEmail }, { "profile_num", "4" } },
          "",
          { Kept("del_profile", "unreadable", "") } },
        { "delUser", { { "email", "gone@example.org" } }, R"({"errcode":0,"errmsg":"ok"})", {} },
    };
    return cases;
}

// Names the case in test output instead of its bytes.
void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.action;
}

class ActionForms : public ::testing::TestWithParam<FormCase>
{
protected:
    AccountWorld world;
    Outcomes outcomes;
};

TEST_P(ActionForms, FieldsInOrderToItsUrlAndTheLinesOfASuccess)
{
    const FormCase& c = GetParam();
    const ActionUnderTest& action = ActionNamed(c.action);
    world.Server().SetReply("/Api/" + c.action, 200, c.reply);

    const auto id = world.StartAction(action, outcomes);
    ASSERT_TRUE(world.PlayToEnd(id));

    const auto received = world.Server().Requests();
    // Stops on any other count, since the lines below index the first request.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/Api/" + c.action);
    EXPECT_EQ(received[0].contentType, "application/x-www-form-urlencoded");
    // Compares lists of pairs, so the order, a repeated field and the empty lname count as much as
    // the values.
    EXPECT_EQ(received[0].fields, c.fields);

    const ActionOutcome& outcome = OutcomeOf(outcomes, action.kind);
    EXPECT_EQ(outcome.judgement, ReplyJudgement::Success);
    EXPECT_EQ(outcome.error, "");
    // A sign-in hands on its parsed info instead of the reply text, which holds the password.
    EXPECT_EQ(outcome.reply, action.kind == OutcomeKind::SignIn ? "" : c.reply);
    EXPECT_EQ(world.StepsAfter(), 1);

    // The log must hold the lines from before sending, then those of the handled reply, and
    // nothing more.
    std::vector<std::string> expected = action.linesBefore;
    expected.insert(expected.end(), c.linesAfter.begin(), c.linesAfter.end());
    EXPECT_EQ(world.World().Log().Texts(), expected);
    EXPECT_EQ(world.LinesWithPassword(), std::vector<std::string> {});
}

INSTANTIATE_TEST_SUITE_P(EveryAction, ActionForms, ::testing::ValuesIn(FormCases()),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return info.param.action; });

struct AccountClientTest : ::testing::Test
{
    AccountWorld world;
    Outcomes outcomes;
};

// Follows one accepted reply to its two destinations: the email and the names go to the preference
// store, the password to the credentials. The password kept is the one in the reply, not the one
// typed into the form.
TEST_F(AccountClientTest, AnAcceptedSignInIsReadWholeAndStoredWithThePasswordInTheCredentials)
{
    world.Server().SetReply("/Api/login", 200, kSignInReply);
    ASSERT_TRUE(world.PlayToEnd(world.StartAction(ActionNamed("login"), outcomes)));

    const SignInInfo& info = outcomes.signIn.info;
    EXPECT_EQ(info.email, "kid@example.org");
    EXPECT_EQ(info.pass, kReplyPassword);
    EXPECT_EQ(info.fname, "Zoë");
    EXPECT_EQ(info.lname, "Núñez");
    EXPECT_EQ(info.Theme, "1") << "a number read through its text form";
    EXPECT_EQ(info.chapter, "2");
    EXPECT_EQ(info.section, "3");
    EXPECT_EQ(info.profile_max_count, 6) << "an integer sent as a string of digits";

    auto& prefs = *world.World().GetRuntime().GetFacility<engine::PreferenceStore>();
    EXPECT_EQ(prefs.GetText("Email", ""), "kid@example.org");
    EXPECT_EQ(prefs.GetText("FirstName", ""), "Zoë");
    EXPECT_EQ(prefs.GetText("LastName", ""), "Núñez");
    EXPECT_EQ(GB::Credentials().Get("Password"), kReplyPassword);
    EXPECT_FALSE(prefs.HasKey("Password")) << "the password stays out of the preference store";
}

TEST_F(AccountClientTest, ProgressIntegersAreReadAsNumbersOrDigitStrings)
{
    world.Server().SetReply("/Api/get_progress", 200, kProgressReply);
    ASSERT_TRUE(world.PlayToEnd(world.StartAction(ActionNamed("get_progress"), outcomes)));
    // The 3 and the -1 came quoted, the others as numbers. Negative and zero values pass through
    // unchanged.
    EXPECT_EQ(outcomes.progress.info, (ServerProgress { 2, 3, 4, 5, -1, 0 }));
}

TEST_F(AccountClientTest, TheProfileListKeepsTheServersOrderAndAddedMeansExactlyOne)
{
    const std::string reply =
        R"({"errcode":0,"info":[)"
        R"({"profile_num":"4","profile_sprite_Idx":2,"profile_name":"Ana","profile_isadded":1,"pirate_chapter":2,)"
        R"("pirate_lesson":3,"royaute_chapter":1,"royaute_lesson":4,"animals_chapter":5,"animals_lesson":6},)"
        R"({"profile_num":0,"profile_sprite_Idx":"5","profile_name":"Élodie","profile_isadded":"2","pirate_chapter":1,)"
        R"("pirate_lesson":1,"royaute_chapter":1,"royaute_lesson":1,"animals_chapter":1,"animals_lesson":1},)"
        R"({"profile_num":1,"profile_sprite_Idx":0,"profile_name":"Bo","profile_isadded":0,"pirate_chapter":1,)"
        R"("pirate_lesson":1,"royaute_chapter":3,"royaute_lesson":2,"animals_chapter":1,"animals_lesson":1}]})";
    world.Server().SetReply("/Api/get_profiles", 200, reply);
    ASSERT_TRUE(world.PlayToEnd(world.StartAction(ActionNamed("get_profiles"), outcomes)));

    // Slots 4, 0 and 1 stay in the order sent and become Princess, Mermaid and Prate_Baby.
    // Élodie's profile_isadded of "2" reads as false. Ana's progress numbers, 2, 3, 1, 4, 5 and 6,
    // all differ, so swapped members would show.
    const std::vector<Profile> expected {
        Profile(Profile_Character::Princess, 2, "Ana", true, 2, 3, 1, 4, 5, 6),
        Profile(Profile_Character::Mermaid, 5, "Élodie", false, 1, 1, 1, 1, 1, 1),
        Profile(Profile_Character::Prate_Baby, 0, "Bo", false, 1, 1, 3, 2, 1, 1),
    };
    EXPECT_EQ(outcomes.list.info, expected);
    EXPECT_EQ(AccountClient::ReadProfileList(reply), expected);
}

TEST_F(AccountClientTest, AProfileWhoseSlotOrPictureIsOutsideTheSixIsLoggedAndLeftOut)
{
    // `num` and `sprite` go in raw so that they can be quoted. The other members are valid, which
    // leaves these two as the only reason to skip a profile.
    auto element = [](const std::string& num, const std::string& sprite, const std::string& name) {
        return R"({"profile_num":)" + num + R"(,"profile_sprite_Idx":)" + sprite + R"(,"profile_name":")" +
               name +
               R"(","profile_isadded":1,"pirate_chapter":1,"pirate_lesson":1,"royaute_chapter":1,)"
               R"("royaute_lesson":1,"animals_chapter":1,"animals_lesson":1})";
    };
    // Four bad elements, one beyond each end of both ranges, stand before two good ones at the
    // edges, 5 and 0: skipping a profile must not end the reading of the list.
    const std::string reply = R"({"errcode":0,"info":[)" + element("6", "0", "Six") + "," +
                              element("-1", "0", "Minus") + "," + element("2", "6", "Picture6") + "," +
                              element("\"3\"", "-1", "PictureMinus") + "," + element("5", "5", "Kept") + "," +
                              element("0", "\"0\"", "AlsoKept") + "]}";
    const std::vector<Profile> kept = AccountClient::ReadProfileList(reply);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], Profile(Profile_Character::Pirate_Dad, 5, "Kept", true, 1, 1, 1, 1, 1, 1));
    EXPECT_EQ(kept[1].profile_name, "AlsoKept");
    // The numbers are logged as read, so the quoted "3" appears as 3.
    for (const char* line : { "profile_num 6, profile_sprite_Idx 0", "profile_num -1, profile_sprite_Idx 0",
                              "profile_num 2, profile_sprite_Idx 6", "profile_num 3, profile_sprite_Idx -1" })
    {
        EXPECT_TRUE(world.World().Log().Contains(engine::Severity::Warning,
                                                 std::string("Skipped a profile of the server: ") + line +
                                                     " (both must be 0 to 5)"))
            << line;
    }
}

// Repeats the sign-in over HTTPS. The transport is chosen when the world is built, so this test
// makes its own instead of using the fixture's.
TEST(AccountClientHttps, SignInAgainstATrustedSelfSignedServer)
{
    AccountWorld secure(Transport::Https);
    Outcomes secureOutcomes;
    secure.Server().SetReply("/Api/login", 200, kSignInReply);
    ASSERT_TRUE(secure.PlayToEnd(secure.StartAction(ActionNamed("login"), secureOutcomes)));
    EXPECT_EQ(secureOutcomes.signIn.judgement, ReplyJudgement::Success) << secureOutcomes.signIn.error;
    EXPECT_EQ(secureOutcomes.signIn.info.pass, kReplyPassword);
    EXPECT_EQ(secure.Server().Requests().at(0).fields,
              (FormFields { { "email", "kid@example.org" }, { "password", kTypedPassword } }));
    EXPECT_EQ(secure.LinesWithPassword(), std::vector<std::string> {});
}

TEST_F(AccountClientTest, LeavingTheSceneCancelsTheRequestAndItsReplyIsNeverHandled)
{
    world.Server().SetReply("/Api/updateProfile", 200, R"({"errcode":0})");
    // Holds the reply back, so that the scene is left while the request is still in flight.
    world.Server().CloseGate("/Api/updateProfile");
    world.StartAction(ActionNamed("updateProfile"), outcomes);
    // Waits until the server has the request; leaving earlier could end the routine before
    // anything was sent.
    ASSERT_TRUE(world.PlayUntil([&] { return world.Server().RequestCount() == 1; }));
    EXPECT_EQ(world.Forms().InFlightCount(), 1u);

    world.LeaveScene();
    EXPECT_EQ(world.FindCaller(), nullptr);
    EXPECT_EQ(world.Forms().InFlightCount(), 0u) << "the routine's end dropped the request";

    // The reply is released only now and the world plays on: a Pending judgement, no later step
    // and an empty log show that nothing handled it.
    world.Server().OpenGate("/Api/updateProfile");
    world.World().Play(30);
    EXPECT_EQ(outcomes.plain.judgement, ReplyJudgement::Pending);
    EXPECT_EQ(world.StepsAfter(), 0);
    EXPECT_EQ(world.World().Log().Texts(), std::vector<std::string> {});
}

TEST_F(AccountClientTest, SeveralUploadsAreInFlightAtOnceAndEachHandlesItsReply)
{
    world.StoreAccount();
    world.Server().SetReply("/Api/progressUpdateAdd", 200, R"({"errcode":0})");
    world.Server().CloseGate("/Api/progressUpdateAdd");
    // One outcome for each upload, since a shared one would let the last reply hide the others.
    ActionOutcome uploads[3];
    std::vector<engine::RoutineId> ids;
    for (ActionOutcome& upload : uploads)
    {
        ids.push_back(world.Start(Into(AccountClient::ProgressUpdateAdd(AddedProfile()), upload)));
    }
    // With the replies held back, three requests can arrive only if each is sent without waiting
    // for the one before.
    ASSERT_TRUE(world.PlayUntil([&] { return world.Server().RequestCount() == 3; }))
        << "none waits for an earlier reply";
    EXPECT_EQ(world.Forms().InFlightCount(), 3u);

    world.Server().OpenGate("/Api/progressUpdateAdd");
    for (engine::RoutineId id : ids)
    {
        ASSERT_TRUE(world.PlayToEnd(id));
    }
    for (const ActionOutcome& upload : uploads)
    {
        EXPECT_EQ(upload.judgement, ReplyJudgement::Success);
        EXPECT_EQ(upload.reply, R"({"errcode":0})");
    }
    // Each of the three callers went on once after its upload, and each reply left a log line of
    // its own.
    EXPECT_EQ(world.StepsAfter(), 3);
    EXPECT_EQ(world.World().Log().Count(Kept("progressUpdateAdd", "0", R"({"errcode":0})")), 3u);
}

} // namespace
