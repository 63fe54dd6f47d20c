/*
 * Plays the account actions against a closed port, an error status or a chosen reply, and checks
 * the judgement, the error text, the exact log and what gets stored. BuildCases makes the table
 * through Bad, Read and Add, Cases keeps it, and the parameterised test runs once per entry with
 * an AccountWorld of its own. A case's log lines are templates until the test has the outcome,
 * because the transport error text is known only then. A new case gives the reply and the lines it
 * leaves, without the final error line of an unreadable one, which the test adds itself.
 */
#include "AccountWorld.h"
#include "core/GB.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"

#include <gtest/gtest.h>

namespace {

using namespace accounttest;

enum class Answer
{
    ClosedPort,
    ErrorStatus,
    Reply,
};

// Bad, Read and BuildCases fill this by position, so a field inserted in the middle would shift
// the values after it. They leave `action` empty, and Add fills it in.
struct FailureCase
{
    std::string label;
    std::string action;
    Answer answer { Answer::Reply };
    // Sent as the reply, measured for "%B" and compared with the reply text the outcome keeps.
    std::string body;
    // Unreadable: a bad reply, which the flow takes as no reply.
    ReplyJudgement judgement { ReplyJudgement::Unreadable };
    // Written after the action's lines before sending; "%E" stands for the transport error text,
    // "%B" for the reply's size in bytes (the log keeps no reply).
    std::vector<std::string> lines;
    // For a bad reply: why it cannot be read.
    std::string badReply;
};

// A sign-in reply's "info"; `without` leaves one member out, `maxCount` is the raw
// "profile_max_count" value.
std::string SignInInfo(std::string_view without = {}, const std::string& maxCount = "6")
{
    // The values are raw JSON, quotes included, so `maxCount` can be the number 6 or a quoted text
    // such as "six".
    const std::vector<std::pair<std::string, std::string>> members {
        { "email", R"("kid@example.org")" },
        { "pass", "\"" + kReplyPassword + "\"" },
        { "fname", R"("Zoë")" },
        { "lname", R"("")" },
        { "Theme", R"("0")" },
        { "chapter", R"("1")" },
        { "section", R"("2")" },
        { "profile_max_count", maxCount },
    };
    std::string info;
    for (const auto& [name, value] : members)
    {
        if (name != without)
        {
            // The comma depends on what has been written so far, so leaving out the first member
            // gives no leading comma.
            if (!info.empty())
            {
                info += ',';
            }
            info += "\"" + name + "\":" + value;
        }
    }
    return "{" + info + "}";
}

// `errcode` goes in as it is: a number or a quoted string.
std::string SignInReply(const std::string& errcode, std::string_view without = {},
                        const std::string& maxCount = "6")
{
    return R"({"errcode":)" + errcode + R"(,"info":)" + SignInInfo(without, maxCount) + "}";
}

// Each of the six members is 2 except animals_lesson, which takes `animalsLesson` as raw JSON:
// "3b" with its quotes gives "animals_lesson":"3b". An empty `without` matches no name, so all six
// stay in.
std::string ProgressReply(std::string_view without = {}, const std::string& animalsLesson = "1",
                          const std::string& errcode = "0")
{
    std::string info;
    for (const char* name : { "pirate_chapter", "pirate_lesson", "royaute_chapter", "royaute_lesson",
                              "animals_chapter", "animals_lesson" })
    {
        if (name != without)
        {
            info += std::string(info.empty() ? "" : ",") + "\"" + name +
                    "\":" + (std::string_view(name) == "animals_lesson" ? animalsLesson : "2");
        }
    }
    return R"({"errcode":)" + errcode + R"(,"info":{)" + info + "}}";
}

// `num` goes in raw, and `spriteName` replaces the member name of the picture, so a case can break
// either one while the rest stays readable.
std::string ProfileElement(const std::string& num, std::string_view spriteName = "profile_sprite_Idx")
{
    return R"({"profile_num":)" + num + ",\"" + std::string(spriteName) +
           R"(":1,"profile_name":"Ana","profile_isadded":1,"pirate_chapter":1,"pirate_lesson":1,)"
           R"("royaute_chapter":1,"royaute_lesson":1,"animals_chapter":1,"animals_lesson":1})";
}

// What a transport failure writes, per action.
std::vector<std::string> TransportLines(const std::string& action)
{
    if (action == "login")
    {
        return { "SignInUser -> -> login Error : %E" };
    }
    if (action == "regUser")
    {
        return { "RegisterUser -> RegisgerError" };
    }
    if (action == "socialLogin" || action == "get_profiles")
    {
        return { "%E" };
    }
    return {};
}

// Not JSON, and not to be quoted in any error text.
const std::string kNotJson = "<html>" + kReplyPassword + "</html>";
// Not JSON either, for the actions whose replies are logged as they are.
const std::string kLoggedNotJson = "<html>maintenance</html>";
// Both texts start with "<", which no JSON value can, so reading stops at the first byte and they
// share this message. It quotes nothing of the text.
const std::string kNotJsonError = "not a JSON document (syntax error at byte 1)";

// A reply the action cannot read, for `error`.
FailureCase Bad(std::string label, std::string body, std::string error, std::vector<std::string> lines = {})
{
    return {
        std::move(label), {}, Answer::Reply, std::move(body), ReplyJudgement::Unreadable, std::move(lines),
        std::move(error)
    };
}

// A reply the action reads through to a judgement.
FailureCase Read(std::string label, std::string body, ReplyJudgement judgement,
                 std::vector<std::string> lines = {})
{
    return { std::move(label), {}, Answer::Reply, std::move(body), judgement, std::move(lines), {} };
}

// The cases of one action, their labels prefixed with its name.
void Add(std::vector<FailureCase>& cases, const std::string& action, std::vector<FailureCase> more)
{
    // The list was taken by value, so its entries can be changed and moved out. The prefix keeps
    // equal labels apart: NotJson becomes login_NotJson and socialLogin_NotJson.
    for (FailureCase& c : more)
    {
        c.label = action + "_" + c.label;
        c.action = action;
        cases.push_back(std::move(c));
    }
}

std::vector<FailureCase> BuildCases()
{
    using R = ReplyJudgement;
    const std::string notDecimal = " is not a 32-bit decimal integer";
    std::vector<FailureCase> cases;
    for (const std::string& action : ActionNames())
    {
        // The error status carries a whole sign-in reply, password included, that must stay unread.
        Add(cases, action,
            { { "ClosedPort", {}, Answer::ClosedPort, "", R::TransportFailure, TransportLines(action) },
              { "ErrorStatus",
                {},
                Answer::ErrorStatus,
                SignInReply("0"),
                R::TransportFailure,
                TransportLines(action) } });
    }
    // Every bad sign-in reply carries the password somewhere.
    for (const std::string action : { "login", "socialLogin" })
    {
        // The errcode is judged before the rest: a bare {"errcode":4} is Refused, not unreadable
        // for its missing info, while errcode 0 needs info, pass and profile_max_count. Integers
        // may come quoted, yet only as plain decimals: "0" is accepted, but "0x0", 0.0 and " 6"
        // with its space are not.
        Add(cases, action,
            {
                Bad("NotJson", kNotJson, kNotJsonError),
                Bad("MissingErrcode", R"({"info":)" + SignInInfo() + "}", R"(missing member "errcode")"),
                Bad("HexErrcode", SignInReply(R"("0x0")"), R"("errcode")" + notDecimal),
                Bad("FractionErrcode", SignInReply("0.0"), R"("errcode")" + notDecimal),
                Bad("MissingInfo", R"({"errcode":0,"pass":")" + kReplyPassword + "\"}",
                    R"(missing member "info")"),
                Bad("InfoNotAnObject", R"({"errcode":0,"info":[")" + kReplyPassword + "\"]}",
                    R"("info" is not an object holding member "email")"),
                Bad("MissingPass", SignInReply("0", "pass"), R"(missing member "info.pass")"),
                Bad("MissingProfileMaxCount", SignInReply("0", "profile_max_count"),
                    R"(missing member "info.profile_max_count")"),
                Bad("WordProfileMaxCount", SignInReply("0", {}, R"("six")"),
                    R"("info.profile_max_count")" + notDecimal),
                Bad("SpacedProfileMaxCount", SignInReply("0", {}, R"(" 6")"),
                    R"("info.profile_max_count")" + notDecimal),
                Read("Refused", SignInReply("1"), R::Refused),
                Read("RefusedAsString", SignInReply(R"("-2")"), R::Refused),
                Read("RefusedWithoutInfo", R"({"errcode":4})", R::Refused),
                Read("AcceptedAsStringZero", SignInReply(R"("0")"), R::Success),
            });
    }
    // The list holds C strings, and the loop variable has to be a std::string: with auto, the
    // comparison with "regUser" below would compare addresses.
    for (const std::string action : { "regUser", "forgetPWD" })
    {
        const std::string accepted = action == "regUser"
                                         ? "RegisterUser -> Register Success :   errcode 0, %B bytes"
                                         : "ForgetPassword -> Forget Pass Ok: errcode 0, %B bytes";
        // Accepted sends the errcode as a quoted 0, 15 bytes in all, and the line shows it without
        // quotes: errcode 0, 15 bytes. A refusal adds no line.
        Add(cases, action,
            {
                Bad("NotJson", kNotJson, kNotJsonError),
                Bad("MissingErrcode", R"({"errmsg":"ok"})", R"(missing member "errcode")"),
                Bad("ExponentErrcode", R"({"errcode":"1e3"})", R"("errcode")" + notDecimal),
                Bad("BoolErrcode", R"({"errcode":false})", R"("errcode")" + notDecimal),
                Read("Refused", R"({"errcode":1})", R::Refused),
                Read("Accepted", R"({"errcode":"0"})", R::Success, { accepted }),
            });
    }
    // Of the synchronisation replies, the log keeps the errcode and the size, before they are read:
    // they name the account and the children.
    Add(cases, "get_progress",
        {
            Bad("NotJson", kLoggedNotJson, kNotJsonError,
                { "get_progress reply: errcode unreadable, %B bytes" }),
            Bad("MissingInfo", R"({"errcode":0})", R"(missing member "info")",
                { "get_progress reply: errcode 0, %B bytes" }),
            Bad("MissingMember", ProgressReply("royaute_lesson"), R"(missing member "info.royaute_lesson")",
                { "get_progress reply: errcode 0, %B bytes" }),
            Bad("NonDecimal", ProgressReply({}, R"("3b")"), R"("info.animals_lesson")" + notDecimal,
                { "get_progress reply: errcode 0, %B bytes" }),
            Read("ErrcodeNotJudged", ProgressReply({}, "1", "7"), R::Success,
                 { "get_progress reply: errcode 7, %B bytes" }),
        });
    // A reply without an errcode is logged with "none" and still read, and errcode 1 with an empty
    // list is a Success. The picture case breaks the second element, so the error must name
    // info[1], counted from zero.
    Add(cases, "get_profiles",
        {
            Bad("NotJson", kLoggedNotJson, kNotJsonError,
                { "get_profiles reply: errcode unreadable, %B bytes" }),
            Bad("InfoNotAnArray", R"({"info":{}})", R"("info" is not an array)",
                { "get_profiles reply: errcode none, %B bytes" }),
            Bad("UploadNameForThePicture",
                R"({"info":[)" + ProfileElement("0") + "," + ProfileElement("1", "profile_spriteIdx") + "]}",
                R"(missing member "info[1].profile_sprite_Idx")",
                { "get_profiles reply: errcode none, %B bytes" }),
            Bad("NonDecimalSlot", R"({"info":[)" + ProfileElement(R"("1.5")") + "]}",
                R"("info[0].profile_num")" + notDecimal, { "get_profiles reply: errcode none, %B bytes" }),
            Read("ErrcodeNotJudged", R"({"errcode":1,"info":[]})", R::Success,
                 { "get_profiles reply: errcode 1, %B bytes" }),
        });
    // Here errmsg decides and errcode is not judged: errcode 0 with "no such user" is Refused,
    // errcode 1 with "ok" is Success. The match is exact, so "OK" is Refused too.
    Add(cases, "delUser",
        {
            Bad("NotJson", kNotJson, kNotJsonError),
            Bad("MissingErrmsg", R"({"errcode":0})", R"(missing member "errmsg")"),
            Bad("ErrmsgNotAText", R"({"errmsg":{"ok":1}})", R"("errmsg" is not a text)"),
            Read("OtherCase", R"({"errmsg":"OK"})", R::Refused),
            Read("Refused", R"({"errcode":0,"errmsg":"no such user"})", R::Refused),
            Read("Deleted", R"({"errcode":1,"errmsg":"ok"})", R::Success),
        });
    // The replies only logged are never read: neither a refusal nor a text that is not JSON stops them.
    for (const std::string action : { "progressUpdateAdd", "addProfile", "updateProfile", "del_profile" })
    {
        // {"errcode":1} is 13 bytes long, so for addProfile the first case expects "addProfile
        // reply: errcode 1, 13 bytes".
        Add(cases, action,
            { Read("ErrcodeNotJudged", R"({"errcode":1})", R::Success,
                   { action + " reply: errcode 1, %B bytes" }),
              Read("NotJsonNotRead", kLoggedNotJson, R::Success,
                   { action + " reply: errcode unreadable, %B bytes" }) });
    }
    return cases;
}

const std::vector<FailureCase>& Cases()
{
    static const std::vector<FailureCase> cases = BuildCases();
    return cases;
}

// Each mark is replaced once, at its first place in the line; a line without marks comes back
// unchanged.
std::string Substituted(std::string line, const std::string& error, const std::string& reply)
{
    for (const auto& [mark, value] : { std::pair { std::string("%E"), error },
                                       std::pair { std::string("%B"), std::to_string(reply.size()) } })
    {
        if (auto at = line.find(mark); at != std::string::npos)
        {
            line.replace(at, mark.size(), value);
        }
    }
    return line;
}

// Names the case in test output instead of its bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.label;
}

class FailureTable : public ::testing::TestWithParam<FailureCase>
{
protected:
    // True as soon as one of the four values is there, so a sign-in that stores only part of a bad
    // reply is caught too. HasKey also sees a key stored with an empty text, as the last name is
    // in these replies.
    bool AnythingStored()
    {
        auto& prefs = *world.World().GetRuntime().GetFacility<engine::PreferenceStore>();
        return prefs.HasKey("Email") || prefs.HasKey("FirstName") || prefs.HasKey("LastName") ||
               !GB::Credentials().Get("Password").empty();
    }

    AccountWorld world;
    Outcomes outcomes;
};

TEST_P(FailureTable, JudgementLogLinesAndWhatTheFlowGetsToDo)
{
    const FailureCase& c = GetParam();
    const ActionUnderTest& action = ActionNamed(c.action);
    if (c.answer == Answer::ClosedPort)
    {
        world.UseClosedPort();
    }
    else
    {
        world.Server().SetReply("/Api/" + c.action, c.answer == Answer::ErrorStatus ? 500 : 200, c.body);
    }

    // The outcome is complete only once the routine has ended, so the test stops here otherwise.
    ASSERT_TRUE(world.PlayToEnd(world.StartAction(action, outcomes)));

    const ActionOutcome& outcome = OutcomeOf(outcomes, action.kind);
    EXPECT_EQ(outcome.judgement, c.judgement);
    if (c.answer == Answer::ErrorStatus)
    {
        EXPECT_EQ(outcome.error, "HTTP/1.1 500 Internal Server Error");
    }
    // The error text is empty exactly for Success and Refused: a refusal is a reply that was read,
    // not an error.
    EXPECT_EQ(outcome.error.empty(),
              c.judgement != ReplyJudgement::TransportFailure && c.judgement != ReplyJudgement::Unreadable)
        << outcome.error;
    // Other actions keep the text of an accepted or refused reply whole. A sign-in outcome leaves
    // it empty even on success, so the password in it does not travel on as raw text.
    const bool replyKept = c.judgement == ReplyJudgement::Success || c.judgement == ReplyJudgement::Refused;
    EXPECT_EQ(outcome.reply, replyKept && action.kind != OutcomeKind::SignIn ? c.body : "");
    EXPECT_EQ(world.StepsAfter(), 1) << "a bad reply no longer ends the awaiting routine";

    // Put together in the order of writing: the lines before sending, the case's own lines, then
    // the error line of an unreadable reply.
    std::vector<std::string> expected = action.linesBefore;
    for (const std::string& line : c.lines)
    {
        expected.push_back(Substituted(line, outcome.error, c.body));
    }
    if (c.judgement == ReplyJudgement::Unreadable)
    {
        EXPECT_EQ(outcome.error, c.badReply);
        expected.push_back(c.action + " reply cannot be read: " + c.badReply);
        // The comparison below sees texts only, so the severity is checked here.
        EXPECT_TRUE(world.World().Log().Contains(engine::Severity::Error, expected.back()));
    }
    // The whole log is compared, so an extra, missing or reordered line fails the case.
    EXPECT_EQ(world.World().Log().Texts(), expected);
    EXPECT_EQ(world.LinesWithPassword(), std::vector<std::string> {});

    if (action.kind == OutcomeKind::SignIn)
    {
        EXPECT_EQ(AnythingStored(), c.judgement == ReplyJudgement::Success)
            << "only an accepted, complete sign-in reply is stored";
    }
}

// GoogleTest needs names that are unique in the suite and made of letters, digits and underscores,
// which new labels have to respect.
INSTANTIATE_TEST_SUITE_P(Cases, FailureTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.label; });

} // namespace
