// Requests that are not the protocol: each is answered with JSON carrying a non-zero "errcode",
// and the database files stay byte for byte as they were.
#include "ServerFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace account_server::testing {
namespace {

// Sends damaged forms, wrong content types, unknown routes and an oversized body to a live server,
// and checks after each that the reply is an error and that the stored data has not moved. SetUp
// builds one account with slot 1 filled and keeps a snapshot of that state in m_before.
// Templates() holds requests that are valid against exactly that state, BrokenBodies() derives the
// faulty bodies from them, and ExpectRefusedWithoutChange() judges each reply. Since a refused
// request leaves the state alone, one server can take a long run of them.
const std::string kEmail = "ana@example.com";
const std::string kPassword = "correct horse";

// One well-formed request per action, each of which would change something if it were obeyed
// (or, for the reads, answer with the account's data).
struct Template
{
    std::string action;
    Fields fields;
};

std::vector<Template> Templates()
{
    // Slot 1 is the one SetUp stores, here with other progress so that obeying the update would
    // show. Slots 3 and 4 are not stored yet, so obeying those requests would add a row.
    const ProfileRecord slot1 { 1, 0, "Baby", 1, Progress { 2, 2, 2, 2, 2, 2 } };
    const ProfileRecord slot3 { 3, 0, "Moneky", 1, Progress {} };
    const ProfileRecord slot4 { 4, 0, "Princess", 1, Progress {} };
    // The order counts when the list is sent as it stands: slot 1 is updated before it is deleted,
    // and delUser comes last because the requests before it need the account. The two new
    // addresses differ from kEmail, so neither collides with the stored account.
    return {
        { "login", { { "email", kEmail }, { "password", kPassword } } },
        { "socialLogin", { { "name", "Lopez" }, { "email", "apple@example.com" } } },
        { "regUser",
          { { "fname", "Bea" },
            { "lname", "" },
            { "email", "bea@example.com" },
            { "password", "pw pw pw" } } },
        { "forgetPWD", { { "email", kEmail } } },
        { "get_progress", { { "email", kEmail } } },
        { "get_profiles", { { "email", kEmail } } },
        { "progressUpdateAdd", ProfileForm(kEmail, slot3, kPassword) },
        { "addProfile", ProfileForm(kEmail, slot4) },
        { "updateProfile", ProfileForm(kEmail, slot1) },
        { "del_profile", { { "email", kEmail }, { "profile_num", "1" } } },
        { "delUser", { { "email", kEmail } } },
    };
}

// Every way of breaking a template's form that the app could not produce.
std::vector<std::pair<std::string, std::string>> BrokenBodies(const Fields& fields)
{
    // Pairs of a fault's description, used in the test trace, and the encoded body. The two-field
    // login form yields 13 of them: 2 with a field missing, 3 from repeating, swapping and adding,
    // and 8 made on the encoded text.
    std::vector<std::pair<std::string, std::string>> broken;
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        Fields without = fields;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
        broken.emplace_back("without " + fields[i].first, EncodeForm(without));
    }
    // The copy has the same value as the original, so the repeated name alone must be enough for a
    // refusal.
    Fields repeated = fields;
    repeated.push_back(fields.front());
    broken.emplace_back("repeated first field", EncodeForm(repeated));
    // A form with one field, such as delUser's, has no order to break, and index 1 would be out of
    // range.
    if (fields.size() > 1)
    {
        Fields swapped = fields;
        std::swap(swapped[0], swapped[1]);
        broken.emplace_back("first two swapped", EncodeForm(swapped));
    }
    Fields extra = fields;
    extra.emplace_back("token", "x");
    broken.emplace_back("unknown field", EncodeForm(extra));
    // These faults cannot be written as Fields, so they are made on the text after encoding.
    const std::string body = EncodeForm(fields);
    broken.emplace_back("empty part at the end", body + "&");
    broken.emplace_back("part without '='", body + "&oops");
    broken.emplace_back("empty name", "=x&" + body);
    // This and the next three land in the value of the last field: G is no hex digit, %4 ends
    // before its second digit, the byte FF never occurs in UTF-8, and %00 decodes to a NUL.
    broken.emplace_back("bad escape", body + "%G1");
    broken.emplace_back("cut escape", body + "%4");
    broken.emplace_back("not UTF-8", body + "%FF");
    broken.emplace_back("NUL", body + "%00");
    broken.emplace_back("empty body", "");
    return broken;
}

class RequestFaultsTest : public ServerTest
{
protected:
    void SetUp() override
    {
        if (const auto reason = PostgresUnavailable())
        {
            GTEST_SKIP() << *reason;
        }
        ServerSettings settings = TestSettings(DataFolder());
        settings.allowSocialLogin = true;
        Restart(settings);
        ASSERT_EQ(RegisterAndLogin(kEmail, kPassword).Errcode(), 0);
        ASSERT_EQ(
            Post("addProfile", ProfileForm(kEmail, ProfileRecord { 1, 0, "Baby", 1, Progress {} })).Errcode(),
            0);
        m_before = Snapshot();
    }

    // The database, its write-ahead log and the outbox, by file name; or the outbox and every
    // row of a PostgreSQL database.
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> files;
        if (!TestDatabase().empty())
        {
            files["rows"] = DumpDatabase(TestDatabase());
        }
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
        {
            // SQLite's shared-memory file is only an index into the write-ahead log and may change
            // on a mere read, so it says nothing about stored data.
            if (entry.path().extension() != ".sqlite3-shm")
            {
                files[entry.path().filename().string()] =
                    engine::testing::ReadFileBytes(entry.path().string());
            }
        }
        return files;
    }

    void ExpectRefusedWithoutChange(const ApiReply& reply, int status)
    {
        EXPECT_EQ(reply.status, status) << reply.body;
        EXPECT_TRUE(reply.json.is_object()) << reply.body;
        // Greater than zero, not just non-zero: -1 is what the client reports when no protocol
        // reply came.
        EXPECT_GT(reply.Errcode(), 0) << reply.body;
        EXPECT_TRUE(reply.json["errmsg"].is_string());
        EXPECT_FALSE(reply.json.contains("info"));
        // Comparing whole maps also catches a file that appeared or vanished. As a plain bool, a
        // failure does not print the database bytes.
        EXPECT_TRUE(Snapshot() == m_before);
    }

    // Not refreshed after SetUp, so a request that is obeyed must come after the last refusal
    // check of its test.
    std::map<std::string, std::string> m_before;
};

TEST_F(RequestFaultsTest, EveryTemplateIsObeyedAsItStands)
{
    // Guards the other tests: their requests differ from these only by the fault they test.
    for (const Template& t : Templates())
    {
        SCOPED_TRACE(t.action);
        EXPECT_EQ(Post(t.action, t.fields).Errcode(), 0);
    }
}

TEST_F(RequestFaultsTest, MalformedFormsAndMissingFieldsChangeNothing)
{
    ApiClient client(Origin());
    for (const Template& t : Templates())
    {
        for (const auto& [fault, body] : BrokenBodies(t.fields))
        {
            SCOPED_TRACE(t.action + ": " + fault);
            ExpectRefusedWithoutChange(
                client.PostRaw("/Api/" + t.action, body, "application/x-www-form-urlencoded"), 400);
        }
        SCOPED_TRACE(t.action + ": not a form");
        // The body is the valid one, so the content type is the only ground for refusal.
        ExpectRefusedWithoutChange(client.PostRaw("/Api/" + t.action, EncodeForm(t.fields), "text/plain"),
                                   400);
        ExpectRefusedWithoutChange(
            client.PostRaw("/Api/" + t.action, R"({"email":"ana@example.com"})", "application/json"), 400);
    }
}

TEST_F(RequestFaultsTest, IntegersThatAreNotDecimalChangeNothing)
{
    const ProfileRecord slot1 { 1, 0, "Baby", 1, Progress { 3, 3, 3, 3, 3, 3 } };
    const Fields form = ProfileForm(kEmail, slot1);
    // Besides signs, spaces, fractions, hex and exponents, this has a digit from another script
    // and the two values just outside the 32-bit range.
    const char* notDecimal[] = { "",    "+1", " 1",         "1 ",          "1.0", "0x1",
                                 "1e2", "١",  "2147483648", "-2147483649", "-" };
    // Starting at 1 and passing over profile_name leaves the fields that must be integers. Another
    // text field in ProfileForm would need its own exception here.
    for (std::size_t field = 1; field < form.size(); ++field)
    {
        if (form[field].first == "profile_name")
        {
            continue;
        }
        for (const char* value : notDecimal)
        {
            SCOPED_TRACE(form[field].first + " = '" + value + "'");
            Fields broken = form;
            broken[field].second = value;
            ExpectRefusedWithoutChange(Post("updateProfile", broken), 400);
        }
    }
    ExpectRefusedWithoutChange(Post("del_profile", { { "email", kEmail }, { "profile_num", "one" } }), 400);
    // The largest and smallest 32-bit values are decimal integers: refused only for the slot.
    Fields extreme = form;
    // The positions rely on the field order of ProfileForm. This request is obeyed and changes the
    // database, so it stands after the last refusal check.
    extreme[2].second = "2147483647";
    extreme[5].second = "-2147483648";
    EXPECT_EQ(Post("updateProfile", extreme).Errcode(), 0);
}

TEST_F(RequestFaultsTest, UnknownActionsAndRoutesChangeNothing)
{
    ApiClient client(Origin());
    const std::string body = EncodeForm({ { "email", kEmail } });
    // Names must match exactly, case included. A decoded NUL or space at the end must not be
    // trimmed away, which would turn "login%00" into login.
    for (const char* action : { "Login", "deluser", "del_user", "nope", "login%00", "delUser%20" })
    {
        SCOPED_TRACE(action);
        ExpectRefusedWithoutChange(
            client.PostRaw(std::string("/Api/") + action, body, "application/x-www-form-urlencoded"), 404);
    }
    for (const char* path : { "/Api/", "/Api/delUser/x", "/delUser", "/api/delUser", "/" })
    {
        SCOPED_TRACE(path);
        ExpectRefusedWithoutChange(client.PostRaw(path, body, "application/x-www-form-urlencoded"), 404);
    }
    ExpectRefusedWithoutChange(client.Get("/Api/delUser?email=ana%40example.com"), 404);
}

TEST_F(RequestFaultsTest, AnOversizedBodyChangesNothing)
{
    ApiClient client(Origin());
    // The x's only lengthen the email value, so the form stays well formed and status 413 shows
    // that size was the reason.
    const std::string body = EncodeForm({ { "email", kEmail } }) + std::string(20000, 'x');
    const ApiReply reply = client.PostRaw("/Api/delUser", body, "application/x-www-form-urlencoded");
    ExpectRefusedWithoutChange(reply, 413);
}

} // namespace
} // namespace account_server::testing
