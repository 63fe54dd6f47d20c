// The actions against a live server on loopback: main paths and refusals.
#include "ServerFixture.h"
#include "account_server/AccountStore.h"
#include "account_server/PasswordHasher.h"
#include "platform/runtime/Log.h"
#include "platform/testing/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace account_server::testing {
namespace {

// Posts the account actions to a running server and checks status, errcode and body; where a reply
// cannot show the effect, the tests look into the store, the files of the data folder or the log.
// Register makes an account, Login opens a session, and RegisterAndLogin does both for the actions
// that need one. Profiles go out through ProfileForm and come back through FromList and ListOf, so
// they compare as whole records. Restart puts other settings in force over the same data. The
// capitals in this address let the tests try other spellings of it.
const std::string kEmail = "Ana.Lopez@Example.com";
// The spaces and the letters outside ASCII must survive the form's encoding and the hashing byte
// for byte.
const std::string kPassword = "correct horse ünïcode";

// The picture index is the slot plus 10, so slot 2 gets picture 12 and a mix-up of the two numbers
// would show. The slot is not checked here, which lets tests build records that the server must
// refuse.
ProfileRecord Child(int slot, std::string name, Progress progress = {})
{
    return ProfileRecord { slot, slot + 10, std::move(name), 1, progress };
}

// at() throws on a missing member and get() on a type it cannot convert, so an incomplete reply
// fails the test instead of yielding default values. The values stand in the order of
// ProfileRecord's members, which the two have to keep in step.
ProfileRecord FromList(const nlohmann::json& element)
{
    return ProfileRecord {
        element.at("profile_num").get<int>(), element.at("profile_sprite_Idx").get<int>(),
        element.at("profile_name").get<std::string>(), element.at("profile_isadded").get<int>(),
        Progress { element.at("pirate_chapter").get<int>(), element.at("pirate_lesson").get<int>(),
                   element.at("royaute_chapter").get<int>(), element.at("royaute_lesson").get<int>(),
                   element.at("animals_chapter").get<int>(), element.at("animals_lesson").get<int>() }
    };
}

// Keeps the order of the reply, so comparing the result with a vector also checks the order in
// which the server lists the slots.
std::vector<ProfileRecord> ListOf(const nlohmann::json& info)
{
    std::vector<ProfileRecord> list;
    for (const auto& element : info)
    {
        list.push_back(FromList(element));
    }
    return list;
}

using ActionsTest = ServerTest;

TEST_F(ActionsTest, SignInReplyCarriesTheAccountAndThePasswordJustProved)
{
    const ApiReply registered = Register(kEmail, kPassword, "Zoë");
    ASSERT_EQ(registered.status, 200);
    EXPECT_EQ(registered.Errcode(), 0);
    EXPECT_EQ(registered.json["errmsg"], "ok");

    // The address is looked up without regard to ASCII case; the reply spells it as registered.
    const ApiReply reply = Login("ana.lopez@example.COM", kPassword);
    ASSERT_EQ(reply.status, 200);
    ASSERT_EQ(reply.Errcode(), 0) << reply.body;
    const nlohmann::json& info = reply.json["info"];
    EXPECT_EQ(info["email"], kEmail);
    EXPECT_EQ(info["pass"], kPassword);
    EXPECT_EQ(info["fname"], "Zoë");
    EXPECT_EQ(info["lname"], "");
    // Just the type is fixed for these three; their content is left open.
    for (const char* text : { "Theme", "chapter", "section" })
    {
        EXPECT_TRUE(info[text].is_string()) << text;
    }
    EXPECT_EQ(info["profile_max_count"], 6);
    // A new session with every sign-in: 256 bits in hexadecimal.
    const std::string token = reply.Token();
    // Each hexadecimal digit carries 4 bits, so 256 bits make 64 digits.
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    EXPECT_NE(Login(kEmail, kPassword).Token(), token);
    // An exact count: a member added to the sign-in reply fails here until the test is told of it.
    EXPECT_EQ(info.size(), 9u);
}

TEST_F(ActionsTest, SignInRefusals)
{
    ASSERT_EQ(Register(kEmail, kPassword).Errcode(), 0);
    const struct
    {
        std::string email;
        std::string password;
    } cases[] = {
        { kEmail, "correct horse" },         // wrong password
        { kEmail, "CORRECT HORSE ÜNÏCODE" }, // passwords are compared exactly
        { kEmail, "" },
        { "someone@example.com", kPassword }, // no such account
        { "", kPassword },
        { kEmail, std::string(2000, 'x') },
    };
    // A wrong password and an unknown address get the same errcode 1 with status 200, and neither
    // reply carries account data.
    for (const auto& c : cases)
    {
        // Cut to 30 bytes, so that the password of 2000 characters does not flood the trace.
        SCOPED_TRACE(c.email + " / " + c.password.substr(0, 30));
        const ApiReply reply = Login(c.email, c.password);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.Errcode(), 1);
        EXPECT_FALSE(reply.json.contains("info"));
    }
}

TEST_F(ActionsTest, RegistrationRefusalsLeaveTheFirstAccountAsItWas)
{
    ASSERT_EQ(Register(kEmail, kPassword).Errcode(), 0);
    // 2 means that the address is taken, in whatever ASCII case it is written. 8 means that a
    // value was not accepted: a malformed address, no password, a name of 300 characters.
    EXPECT_EQ(Register(kEmail, "another password").Errcode(), 2);
    EXPECT_EQ(Register("ANA.LOPEZ@EXAMPLE.COM", "another password").Errcode(), 2);
    EXPECT_EQ(Register("not-an-address", kPassword).Errcode(), 8);
    EXPECT_EQ(Register("new@example.com", "").Errcode(), 8);
    EXPECT_EQ(Register("new@example.com", kPassword, std::string(300, 'n')).Errcode(), 8);

    EXPECT_EQ(Login(kEmail, kPassword).Errcode(), 0);
    // The password of the refused registration must not have replaced the first one, and the
    // refused new address must not have become an account.
    EXPECT_EQ(Login(kEmail, "another password").Errcode(), 1);
    EXPECT_EQ(Login("new@example.com", kPassword).Errcode(), 1);
}

TEST_F(ActionsTest, PasswordsAreStoredOnlyAsArgon2idHashes)
{
    // An unusual text, because the search below goes through raw bytes and must not hit it by
    // chance.
    const std::string password = "Tr0ub4dor&3 distinctive";
    ASSERT_EQ(Register(kEmail, password).Errcode(), 0);
    ASSERT_EQ(Login(kEmail, password).Errcode(), 0);
    // Searches the files directly in the data folder; directory_iterator does not go down into
    // subfolders.
    const auto expectNowhereOnDisk = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
        {
            const std::string bytes = engine::testing::ReadFileBytes(entry.path().string());
            EXPECT_EQ(bytes.find(password), std::string::npos) << entry.path();
        }
    };
    expectNowhereOnDisk(); // the write-ahead log holds the rows while the server runs
    // Stops the server, so that the second search sees the files as they are left after shutdown.
    m_server.reset();
    expectNowhereOnDisk();
    // With a test database configured, the rows do not lie in the data folder, so its dump is
    // searched as well.
    if (!TestDatabase().empty())
    {
        EXPECT_EQ(DumpDatabase(TestDatabase()).find(password), std::string::npos);
    }
    const auto store = OpenStore();
    ASSERT_TRUE(store);
    const auto account = store->FindAccount(kEmail);
    // Three things have to hold before the hash may be read: the call succeeded, the account
    // exists, and it has a password hash.
    ASSERT_TRUE(account.IsOk() && account.Value() && account.Value()->passwordHash);
    const std::string& hash = *account.Value()->passwordHash;
    // rfind from position 0 can match at the very start alone, so this asks whether the hash
    // begins with the Argon2id mark.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    const auto hasher = PasswordHasher::Create(MinHashCost());
    ASSERT_TRUE(hasher.IsOk());
    EXPECT_TRUE(hasher.Value().Verify(hash, password));
    // Differs from the right password in the case of its last letter.
    EXPECT_FALSE(hasher.Value().Verify(hash, "Tr0ub4dor&3 distinctivE"));
    EXPECT_FALSE(account.Value()->resetHash);
    if (TestDatabase().empty())
    {
        struct stat info
        {};
        ASSERT_EQ(::stat(m_dir.File("data/accounts.sqlite3").c_str(), &info), 0);
        // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
}

TEST_F(ActionsTest, AHashOfAnotherCostIsRemadeAtTheNextSignIn)
{
    ASSERT_EQ(Register(kEmail, kPassword).Errcode(), 0);
    // Both parts of the cost change, one step more in operations and twice the memory, so the
    // stored hash no longer fits the settings.
    const HashCost raised { MinHashCost().opsLimit + 1, MinHashCost().memLimitBytes * 2 };
    ServerSettings settings = TestSettings(DataFolder());
    settings.hashCost = raised;
    Restart(settings);
    // Opens the store anew for each call, so the second call reads what the sign-in wrote. A
    // failure gives an empty text instead of an assertion, since the lambda returns a value; the
    // Verify below would then fail.
    const auto storedHash = [&] {
        const auto store = OpenStore();
        if (!store)
        {
            return std::string();
        }
        const auto account = store->FindAccount(kEmail);
        return account.IsOk() && account.Value() ? account.Value()->passwordHash.value_or("") : std::string();
    };
    const auto hasher = PasswordHasher::Create(raised);
    ASSERT_TRUE(hasher.IsOk());
    // The restart by itself leaves the old hash in place.
    EXPECT_TRUE(hasher.Value().NeedsRehash(storedHash()));

    // The hash can be remade at this point because a sign-in brings the plain password, which the
    // store does not hold.
    ASSERT_EQ(Login(kEmail, kPassword).Errcode(), 0);
    const std::string remade = storedHash();
    EXPECT_FALSE(hasher.Value().NeedsRehash(remade));
    EXPECT_TRUE(hasher.Value().Verify(remade, kPassword));
    // Signs in once more, this time against the remade hash.
    EXPECT_EQ(Login(kEmail, kPassword).Errcode(), 0);
}

// The password of the last mail in the outbox, or empty.
std::string MailedPassword(const std::string& outbox)
{
    const std::string text = engine::testing::ReadFileBytes(outbox);
    const std::string label = "password: ";
    // Searches from the back, so that after two resets the newer password is returned.
    const std::size_t at = text.rfind(label);
    if (at == std::string::npos)
    {
        return {};
    }
    const std::size_t start = at + label.size();
    // Takes the text up to the end of the line: for "password: abc" at the start of a file, start
    // is 10, the line break lies at 13, and 3 characters are left. Without a line break the rest
    // of the file is taken.
    return text.substr(start, text.find('\n', start) - start);
}

TEST_F(ActionsTest, PasswordResetMailsANewPasswordAndKeepsTheOldOneUntilEitherIsUsed)
{
    ASSERT_EQ(Register(kEmail, kPassword).Errcode(), 0);
    const std::string outbox = m_dir.File("data/outbox.txt");
    // Attached before the first reset, so the check at the end covers the log lines of both.
    auto capture = std::make_shared<engine::CaptureSink>();
    const auto attached = engine::Log::Attach(capture);

    ASSERT_EQ(Post("forgetPWD", { { "email", kEmail } }).Errcode(), 0);
    const std::string first = MailedPassword(outbox);
    ASSERT_FALSE(first.empty());
    struct stat info
    {};
    ASSERT_EQ(::stat(outbox.c_str(), &info), 0);
    // The outbox holds a password in plain text, so the file is open to its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_NE(engine::testing::ReadFileBytes(outbox).find("To: " + kEmail), std::string::npos);
    // The owner remembered after all: signing in with the old password drops the reset.
    EXPECT_EQ(Login(kEmail, kPassword).Errcode(), 0);
    // The sign-in just before dropped the reset, so the mailed password no longer opens the
    // account.
    EXPECT_EQ(Login(kEmail, first).Errcode(), 1);

    // Asked for in another spelling, the reset still reaches the same account.
    ASSERT_EQ(Post("forgetPWD", { { "email", "ana.lopez@example.com" } }).Errcode(), 0);
    const std::string second = MailedPassword(outbox);
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);
    const ApiReply reset = Login(kEmail, second);
    ASSERT_EQ(reset.Errcode(), 0);
    EXPECT_EQ(reset.json["info"]["pass"], second);
    // Using the mailed password made it the account's password: the old one is refused from here
    // on, and the new one works again on the next line, so it is not good for a single use.
    EXPECT_EQ(Login(kEmail, kPassword).Errcode(), 1);
    EXPECT_EQ(Login(kEmail, second).Errcode(), 0);

    // An address without an account is answered as one with an account, and nothing is mailed.
    EXPECT_EQ(Post("forgetPWD", { { "email", "nobody@example.com" } }).Errcode(), 0);
    // The log says that mail went out, never to whom.
    EXPECT_EQ(capture->Count("reset mail written to " + outbox), 2u);
    // Looks for both spellings of the address used above and for both mailed passwords.
    for (const std::string& line : capture->Texts())
    {
        EXPECT_EQ(line.find(kEmail), std::string::npos) << line;
        EXPECT_EQ(line.find("ana.lopez@example.com"), std::string::npos) << line;
        EXPECT_EQ(line.find(first), std::string::npos);
        EXPECT_EQ(line.find(second), std::string::npos);
    }
}

// A reset password is drawn at random, so it is kept under a fast salted hash that adds nothing
// noticeable to a sign-in's time; one that an older server kept under Argon2id still works.
TEST_F(ActionsTest, ResetPasswordsAreKeptUnderAFastHashAndOlderOnesStillWork)
{
    ASSERT_EQ(Register(kEmail, kPassword).Errcode(), 0);
    ASSERT_EQ(Post("forgetPWD", { { "email", kEmail } }).Errcode(), 0);
    const std::string mailed = MailedPassword(m_dir.File("data/outbox.txt"));
    {
        // The store lives in a block of its own, so it is closed again before the server is asked
        // to sign in.
        const auto store = OpenStore();
        ASSERT_TRUE(store);
        const auto account = store->FindAccount(kEmail);
        ASSERT_TRUE(account.IsOk() && account.Value() && account.Value()->resetHash);
        const std::string& reset = *account.Value()->resetHash;
        // The mark at the start tells this kind of hash from an Argon2id one.
        EXPECT_EQ(reset.rfind("$sg-blake2b$", 0), 0u) << reset;
        EXPECT_EQ(reset.find(mailed), std::string::npos);
        const auto hasher = PasswordHasher::Create(MinHashCost());
        ASSERT_TRUE(hasher.IsOk());
        EXPECT_TRUE(hasher.Value().VerifySecret(reset, mailed));
        EXPECT_FALSE(hasher.Value().VerifySecret(reset, mailed + "x"));
        // A hash that lost its last character must be refused, not compared over the shorter
        // length.
        EXPECT_FALSE(hasher.Value().VerifySecret(reset.substr(0, reset.size() - 1), mailed));
        // As an older server left it.
        ASSERT_TRUE(store->SetResetHash(kEmail, hasher.Value().Hash("older reset 1").Value()).IsOk());
    }
    // The reset hash is now an Argon2id one, written into the store above in place of the mailed
    // password's, so the sign-in has to cope with that kind too.
    const ApiReply signedIn = Login(kEmail, "older reset 1");
    ASSERT_EQ(signedIn.Errcode(), 0) << signedIn.body;
    // The password it became is kept as every password is.
    const auto store = OpenStore();
    ASSERT_TRUE(store);
    const auto account = store->FindAccount(kEmail);
    ASSERT_TRUE(account.IsOk() && account.Value() && account.Value()->passwordHash);
    EXPECT_EQ(account.Value()->passwordHash->rfind("$argon2id$", 0), 0u);
    // The sign-in turned the reset password into the account's own and cleared the reset; the
    // first password is refused below.
    EXPECT_FALSE(account.Value()->resetHash);
    EXPECT_EQ(Login(kEmail, kPassword).Errcode(), 1);
}

TEST_F(ActionsTest, ProfilesAreAddedListedInSlotOrderUpdatedAndDeleted)
{
    ASSERT_EQ(RegisterAndLogin(kEmail, kPassword).Errcode(), 0);
    // An account without profiles lists an empty array, not null.
    EXPECT_EQ(Profiles(kEmail), nlohmann::json::array());

    // Slot 2 is added before slot 0, so the expected list, with slot 0 first, cannot come from the
    // order of adding.
    const ProfileRecord king = Child(2, "Zoë", Progress { 2, 3, 1, 4, 1, 0 });
    const ProfileRecord mermaid = Child(0, "Ana Lopez");
    ASSERT_EQ(Post("addProfile", ProfileForm(kEmail, king)).Errcode(), 0);
    // A taken slot is refused with 5 and keeps its first profile; the list below still shows it.
    EXPECT_EQ(Post("addProfile", ProfileForm(kEmail, Child(2, "Other"))).Errcode(), 5);
    ASSERT_EQ(Post("addProfile", ProfileForm(kEmail, mermaid)).Errcode(), 0);

    const nlohmann::json listed = Profiles(kEmail);
    EXPECT_EQ(ListOf(listed), (std::vector<ProfileRecord> { mermaid, king }));
    // The list spells the picture member differently from the forms.
    EXPECT_FALSE(listed[0].contains("profile_spriteIdx"));

    // The same slot with a new name, picture, added flag and animals lesson. The progress values
    // left alone must come back as they were.
    ProfileRecord edited = king;
    edited.name = "Zoé";
    edited.spriteIdx = 4;
    edited.isAdded = 0;
    edited.progress.animalsLesson = 3;
    ASSERT_EQ(Post("updateProfile", ProfileForm(kEmail, edited)).Errcode(), 0);
    // An update does not make a profile: an empty slot answers 4.
    EXPECT_EQ(Post("updateProfile", ProfileForm(kEmail, Child(4, "Nobody"))).Errcode(), 4);
    EXPECT_EQ(ListOf(Profiles(kEmail)), (std::vector<ProfileRecord> { mermaid, edited }));

    ASSERT_EQ(Post("del_profile", { { "email", kEmail }, { "profile_num", "0" } }).Errcode(), 0);
    EXPECT_EQ(Post("del_profile", { { "email", kEmail }, { "profile_num", "0" } }).Errcode(), 4);
    // The remaining profile stays in slot 2; deleting slot 0 does not move it up.
    EXPECT_EQ(ListOf(Profiles(kEmail)), (std::vector<ProfileRecord> { edited }));
}

TEST_F(ActionsTest, AccountProgressIsThatOfTheFirstSlot)
{
    ASSERT_EQ(RegisterAndLogin(kEmail, kPassword).Errcode(), 0);
    const auto progress = [&] {
        const ApiReply reply = Post("get_progress", { { "email", kEmail } });
        EXPECT_EQ(reply.Errcode(), 0);
        const nlohmann::json& info = reply.json["info"];
        return Progress { info["pirate_chapter"], info["pirate_lesson"],   info["royaute_chapter"],
                          info["royaute_lesson"], info["animals_chapter"], info["animals_lesson"] };
    };
    // An account without profiles answers with the progress of a default record, not with an
    // error.
    EXPECT_EQ(progress(), Progress {});
    ASSERT_EQ(
        Post("addProfile", ProfileForm(kEmail, Child(3, "Moneky", Progress { 5, 5, 5, 5, 4, 4 }))).Errcode(),
        0);
    // The profile in slot 3 has progress of its own, but the account's answer does not take it
    // from there.
    EXPECT_EQ(progress(), Progress {});
    const Progress own { 4, 2, 3, 1, 2, 5 };
    // Slot 0 is still empty, so the upload creates its profile, and the account's progress follows
    // it.
    ASSERT_EQ(Post("progressUpdateAdd", ProfileForm(kEmail, Child(0, "Ana", own), kPassword)).Errcode(), 0);
    EXPECT_EQ(progress(), own);
}

TEST_F(ActionsTest, UploadsNeedTheAccountPasswordAndReplaceTheSlot)
{
    ASSERT_EQ(RegisterAndLogin(kEmail, kPassword).Errcode(), 0);
    const ProfileRecord princess = Child(4, "Princess", Progress { 1, 2, 1, 1, 1, 1 });
    // A session is open, yet the upload is refused: this action wants the account's password in
    // the form as well.
    EXPECT_EQ(Post("progressUpdateAdd", ProfileForm(kEmail, princess, "wrong")).Errcode(), 1);
    EXPECT_EQ(Post("progressUpdateAdd", ProfileForm(kEmail, princess, "")).Errcode(), 1);
    EXPECT_EQ(Profiles(kEmail), nlohmann::json::array());

    ASSERT_EQ(Post("progressUpdateAdd", ProfileForm(kEmail, princess, kPassword)).Errcode(), 0);
    ProfileRecord further = princess;
    further.progress.pirateChapter = 3;
    // A second upload to the same slot replaces the record, where addProfile would answer 5. The
    // pirate chapter goes from 1 to 3, and the list holds one profile.
    ASSERT_EQ(Post("progressUpdateAdd", ProfileForm(kEmail, further, kPassword)).Errcode(), 0);
    EXPECT_EQ(ListOf(Profiles(kEmail)), (std::vector<ProfileRecord> { further }));
}

TEST_F(ActionsTest, ValuesOutsideTheRecordAreRefusedAndNotStored)
{
    ASSERT_EQ(RegisterAndLogin(kEmail, kPassword).Errcode(), 0);
    std::vector<ProfileRecord> refused;
    // -1 and 6 lie just outside the slots 0 to 5, which fits the profile_max_count of 6 in the
    // sign-in reply.
    for (const int slot : { -1, 6, 100 })
    {
        refused.push_back(Child(slot, "Slot"));
    }
    // From here on the slot is a valid one, so the refusal has to come from the added flag or from
    // the name.
    ProfileRecord added = Child(1, "Added");
    added.isAdded = 2;
    refused.push_back(added);
    refused.push_back(Child(1, "Line\nbreak"));
    refused.push_back(Child(1, std::string(257, 'n')));
    for (const ProfileRecord& profile : refused)
    {
        SCOPED_TRACE(profile.name.substr(0, 20) + " in slot " + std::to_string(profile.profileNum));
        // Both ways of writing a profile must refuse the record. The upload carries the right
        // password, so its 8 speaks of the value and not of the sign-in.
        EXPECT_EQ(Post("addProfile", ProfileForm(kEmail, profile)).Errcode(), 8);
        EXPECT_EQ(Post("progressUpdateAdd", ProfileForm(kEmail, profile, kPassword)).Errcode(), 8);
    }
    EXPECT_EQ(Post("del_profile", { { "email", kEmail }, { "profile_num", "6" } }).Errcode(), 8);
    EXPECT_EQ(Profiles(kEmail), nlohmann::json::array());
}

// Every action that names an account answers an address without one exactly as an address with
// one whose session or password is missing: same status, same body.
TEST_F(ActionsTest, AnUnknownAddressIsAnsweredAsAKnownOneWithoutItsSession)
{
    // Both are counted as failed sign-ins; here they must not be held back.
    ServerSettings settings = TestSettings(DataFolder());
    settings.attemptLimits = Unlimited();
    Restart(settings);
    // Registers without signing in, so the known address has no session during the comparison.
    ASSERT_EQ(Register(kEmail, kPassword).Errcode(), 0);
    // Builds the same requests for either address, so that entries with the same index differ in
    // the address alone.
    const auto cases = [](const std::string& email) {
        return std::vector<std::pair<std::string, Fields>> {
            { "get_progress", { { "email", email } } },
            { "get_profiles", { { "email", email } } },
            { "addProfile", ProfileForm(email, Child(1, "A")) },
            { "updateProfile", ProfileForm(email, Child(1, "A")) },
            { "progressUpdateAdd", ProfileForm(email, Child(1, "A"), kPassword) },
            { "del_profile", { { "email", email }, { "profile_num", "1" } } },
            { "delUser", { { "email", email } } },
            { "logout", { { "email", email } } },
            { "forgetPWD", { { "email", email } } },
            { "login", { { "email", email }, { "password", "not the password" } } },
        };
    };
    const auto known = cases(kEmail);
    const auto unknown = cases("nobody@example.com");
    for (std::size_t i = 0; i < known.size(); ++i)
    {
        SCOPED_TRACE(known[i].first);
        const ApiReply a = Post(known[i].first, known[i].second);
        const ApiReply b = Post(unknown[i].first, unknown[i].second);
        EXPECT_EQ(a.status, b.status);
        // The whole body is compared, so a difference in wording would show as well as one in the
        // code.
        EXPECT_EQ(a.body, b.body);
        EXPECT_EQ(a.Errcode(), known[i].first == "forgetPWD" ? 0 : 1) << a.body;
        // The condition before the question mark covers both names: login answers 200 with errcode
        // 1, delUser 401 with errcode 1, and forgetPWD 200 with errcode 0.
        EXPECT_EQ(a.status, known[i].first == "forgetPWD" || known[i].first == "login" ? 200 : 401);
    }
    // Nothing was changed on the way.
    EXPECT_EQ(Login(kEmail, kPassword).Errcode(), 0);
    // The sign-in above shows that delUser removed nothing and that the old password outlived the
    // reset request; the empty list shows that no profile was written.
    EXPECT_EQ(Profiles(kEmail), nlohmann::json::array());
}

TEST_F(ActionsTest, DeletingTheAccountTakesItsProfilesWithIt)
{
    ASSERT_EQ(RegisterAndLogin(kEmail, kPassword).Errcode(), 0);
    ASSERT_EQ(Post("addProfile", ProfileForm(kEmail, Child(1, "Baby"))).Errcode(), 0);

    // The session is enough here; no password is sent.
    const ApiReply deleted = Post("delUser", { { "email", kEmail } });
    EXPECT_EQ(deleted.Errcode(), 0);
    EXPECT_EQ(deleted.json["errmsg"], "ok");
    EXPECT_EQ(Login(kEmail, kPassword).Errcode(), 1);
    EXPECT_EQ(Post("get_profiles", { { "email", kEmail } }).Errcode(), 1);

    // A new account under the same address starts empty, and the old session opens nothing.
    ASSERT_EQ(Register(kEmail, "a new password").Errcode(), 0);
    EXPECT_EQ(Post("get_profiles", { { "email", kEmail } }).status, 401);
    ASSERT_EQ(Login(kEmail, "a new password").Errcode(), 0);
    // The profile of the deleted account must not come back under the same address.
    EXPECT_EQ(Profiles(kEmail), nlohmann::json::array());
}

TEST_F(ActionsTest, SocialSignInIsRefusedUnlessTurnedOn)
{
    const ApiReply reply = Post("socialLogin", { { "name", "Lopez" }, { "email", "apple@example.com" } });
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.Errcode(), 6);
    // The refused call left no session behind, so the profiles stay closed.
    EXPECT_EQ(Post("get_profiles", { { "email", "apple@example.com" } }).Errcode(), 1);
}

TEST_F(ActionsTest, SocialSignInMakesPasswordlessAccountsAndNeverOpensAPasswordOne)
{
    ServerSettings settings = TestSettings(DataFolder());
    settings.allowSocialLogin = true;
    Restart(settings);
    const std::string apple = "apple@example.com";
    const Fields social { { "name", "Lopez" }, { "email", apple } };

    // The first round makes the account and the second finds it there; both must get the same
    // answer.
    for (int time = 0; time < 2; ++time)
    {
        const ApiReply reply = Post("socialLogin", social);
        ASSERT_EQ(reply.Errcode(), 0) << reply.body;
        EXPECT_EQ(reply.json["info"]["email"], apple);
        EXPECT_EQ(reply.json["info"]["pass"], "");
        EXPECT_EQ(reply.json["info"]["fname"], "Lopez");
        EXPECT_EQ(reply.json["info"]["profile_max_count"], 6);
    }
    EXPECT_EQ(Profiles(apple), nlohmann::json::array());
    // The empty password the sign-in handed out is the one the upload proves.
    EXPECT_EQ(Post("progressUpdateAdd", ProfileForm(apple, Child(0, "L"), "x")).Errcode(), 1);
    EXPECT_EQ(Post("progressUpdateAdd", ProfileForm(apple, Child(0, "L"), "")).Errcode(), 0);
    // The ordinary sign-in does not open an account that has no password.
    EXPECT_EQ(Login(apple, "anything").Errcode(), 1);
    // Answered as for any address: no mail, and nothing tells that the account has no password.
    EXPECT_EQ(Post("forgetPWD", { { "email", apple } }).Errcode(), 0);
    // The address counts as taken, so registering cannot put a password on the account.
    EXPECT_EQ(Register(apple, kPassword).Errcode(), 2);

    ASSERT_EQ(Register(kEmail, kPassword).Errcode(), 0);
    // Refused with 6, the same code as when social sign-in is turned off.
    EXPECT_EQ(Post("socialLogin", { { "name", "Mallory" }, { "email", kEmail } }).Errcode(), 6);
    // The first name is still the one from the registration, so the refused call wrote nothing to
    // the account.
    EXPECT_EQ(Login(kEmail, kPassword).json["info"]["fname"], "Ana");
}

} // namespace
} // namespace account_server::testing
