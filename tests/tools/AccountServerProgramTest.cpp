// The program and its settings: options, where it may listen, HTTPS with the development pair.
#include "ServerFixture.h"
#include "ServerProcess.h"
#include "account_server/CommandLine.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace account_server::testing {
namespace {

// Checks the server's configuration at three levels: the host test and the option parser called
// directly, AccountServer::Start called in-process with settings it must reject, and the program
// run as a child process. Cases that touch the disk work in a temporary folder and pass a data
// path that does not exist yet, so a folder found there afterwards was made by the code under
// test. The last case chains the pieces: the script makes a certificate and key, the child serves
// HTTPS with them, and the client accepts only that certificate.
const std::string kMakeDevCert = std::string(SG_SOURCE_DIR) + "/tools/account_server/make-dev-cert.sh";

TEST(AccountServerProgramTest, LoopbackHosts)
{
    const std::pair<const char*, bool> cases[] = {
        { "127.0.0.1", true },
        { "127.3.2.1", true },
        { "localhost", true },
        { "::1", true },
        { "::ffff:127.0.0.1", true },
        { "0.0.0.0", false },
        { "::", false },
        { "10.0.0.1", false },
        { "192.168.1.20", false },
        { "::ffff:10.0.0.1", false },
        { "", false },
        { "no-such-host.invalid", false },
    };
    for (const auto& [host, loopback] : cases)
    {
        SCOPED_TRACE(host);
        EXPECT_EQ(IsLoopbackHost(host), loopback);
    }
}

TEST(AccountServerProgramTest, PlainHttpOffLoopbackIsRefusedBeforeAnythingIsWritten)
{
    engine::testing::TempDir dir("account-server");
    for (const char* host : { "0.0.0.0", "::", "10.0.0.1" })
    {
        SCOPED_TRACE(host);
        // The three hosts share one data path, so a folder left behind by one refusal would show
        // up in the later rounds too.
        ServerSettings settings = TestSettings(dir.File("data"));
        settings.host = host;
        const auto started = AccountServer::Start(settings);
        ASSERT_FALSE(started.IsOk());
        EXPECT_NE(started.Error().find("loopback"), std::string::npos) << started.Error();
        EXPECT_FALSE(std::filesystem::exists(dir.File("data")));
    }

    // The same refusal seen from outside: nothing on standard output, exit code 1 and the reason
    // on standard error. Once Wait has returned the program is gone, so the folder check below
    // cannot race with it.
    ServerProcess process({ "--data", dir.File("data"), "--host", "0.0.0.0", "--port", "0" });
    EXPECT_EQ(process.FirstLine(), "");
    EXPECT_EQ(process.Wait(), 1);
    EXPECT_NE(process.ErrorText().find("plain HTTP is served on loopback only"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("data")));
}

TEST(AccountServerProgramTest, HttpsSettingsMustBeComplete)
{
    engine::testing::TempDir dir("account-server");
    ServerSettings settings = TestSettings(dir.File("data"));
    // Half a pair must be an error. Falling back to plain HTTP would drop the encryption the
    // operator asked for.
    settings.certificateFile = dir.File("cert.pem");
    EXPECT_FALSE(AccountServer::Start(settings).IsOk());

    // Both paths are now set but neither file exists, so the refusal comes from loading them and
    // has to name the certificate's path.
    settings.keyFile = dir.File("key.pem");
    const auto missing = AccountServer::Start(settings);
    ASSERT_FALSE(missing.IsOk());
    EXPECT_NE(missing.Error().find(dir.File("cert.pem")), std::string::npos) << missing.Error();
}

TEST(AccountServerProgramTest, CommandLineOptions)
{
    // Only --data is mandatory; everything checked below is what an operator gets by giving
    // nothing else.
    const auto defaults = ParseCommandLine({ "--data", "d" });
    ASSERT_TRUE(defaults.IsOk()) << defaults.Error();
    const ServerSettings& s = defaults.Value().settings;
    EXPECT_EQ(s.dataFolder, "d");
    EXPECT_EQ(s.host, "127.0.0.1");
    EXPECT_EQ(s.port, 8443);
    EXPECT_EQ(s.hashCost, InteractiveHashCost());
    EXPECT_EQ(s.threads, 8);
    EXPECT_TRUE(s.logRequests);
    EXPECT_FALSE(s.allowSocialLogin);
    EXPECT_FALSE(s.allowUnauthenticated);
    EXPECT_EQ(s.limits.maxConnectionsPerAddress, 64u);
    EXPECT_TRUE(s.certificateFile.empty() && s.keyFile.empty());

    // Values such as port 0 and 3 threads differ from the defaults above, so an option that is
    // parsed but not stored is noticed.
    const auto given = ParseCommandLine({ "--data",
                                          "d",
                                          "--host",
                                          "::1",
                                          "--port",
                                          "0",
                                          "--cert",
                                          "c",
                                          "--key",
                                          "k",
                                          "--argon2-ops",
                                          "min",
                                          "--argon2-mem",
                                          "65536",
                                          "--threads",
                                          "3",
                                          "--allow-social-login",
                                          "--quiet",
                                          "--allow-unauthenticated",
                                          "--max-connections-per-address",
                                          "8" });
    ASSERT_TRUE(given.IsOk()) << given.Error();
    const ServerSettings& g = given.Value().settings;
    EXPECT_EQ(g.host, "::1");
    EXPECT_EQ(g.port, 0);
    EXPECT_EQ(g.certificateFile, "c");
    EXPECT_EQ(g.keyFile, "k");
    // The two costs are parsed apart: the operations come from the word min, the memory from a
    // plain number.
    EXPECT_EQ(g.hashCost, (HashCost { MinHashCost().opsLimit, 65536 }));
    EXPECT_EQ(g.threads, 3);
    EXPECT_TRUE(g.allowSocialLogin);
    EXPECT_FALSE(g.logRequests);
    EXPECT_TRUE(g.allowUnauthenticated);
    EXPECT_EQ(g.limits.maxConnectionsPerAddress, 8u);

    // Messages are compared whole, since they are all the user sees. 80x shows that a number must
    // fill the entire argument, and -1 that a sign is refused rather than wrapped into a huge
    // unsigned limit.
    const std::pair<std::vector<std::string>, std::string> faults[] = {
        { {}, "--data is required" },
        { { "--data" }, "--data needs a value" },
        { { "--data", "d", "--port", "80x" }, "--port takes a number, not 80x" },
        { { "--data", "d", "--argon2-ops", "fast" },
          "--argon2-ops takes a number or min, interactive, moderate, not fast" },
        { { "--data", "d", "--verbose" }, "unknown option --verbose" },
        { { "--data", "d", "--max-connections-per-address", "-1" },
          "--max-connections-per-address takes a number, not -1" },
        { { "--data", "d", "extra" }, "unknown option extra" },
    };
    for (const auto& [arguments, error] : faults)
    {
        SCOPED_TRACE(error);
        const auto parsed = ParseCommandLine(arguments);
        ASSERT_FALSE(parsed.IsOk());
        EXPECT_EQ(parsed.Error(), error);
    }
    // --help succeeds without --data, which is otherwise required.
    EXPECT_TRUE(ParseCommandLine({ "--help" }).Value().help);
}

TEST(AccountServerProgramTest, CostsOutsideArgon2idAreRefused)
{
    engine::testing::TempDir dir("account-server");
    ServerSettings settings = TestSettings(dir.File("data"));
    settings.hashCost.opsLimit = 0;
    EXPECT_FALSE(AccountServer::Start(settings).IsOk());
    // Argon2id allows a single pass, so with one operation it is the memory figure that gets
    // refused here.
    settings.hashCost = HashCost { 1, 1024 };
    EXPECT_FALSE(AccountServer::Start(settings).IsOk());
}

// Returns what std::system reports, which is 0 when the script succeeded. The quotes keep paths
// with spaces in one piece, and only standard output is dropped, so the script's errors still
// reach the test log.
int RunScript(const std::string& folder)
{
    const std::string command = "bash '" + kMakeDevCert + "' '" + folder + "' > /dev/null";
    return std::system(command.c_str());
}

TEST(AccountServerProgramTest, DevelopmentPairIsMadeOnceAndServesHttpsThatVerifies)
{
    engine::testing::TempDir dir("account-server");
    const std::string certs = dir.File("certs");
    const std::string cert = certs + "/dev-cert.pem";
    const std::string key = certs + "/dev-key.pem";
    ASSERT_EQ(RunScript(certs), 0);
    const std::string certBytes = engine::testing::ReadFileBytes(cert);
    const std::string keyBytes = engine::testing::ReadFileBytes(key);
    ASSERT_FALSE(certBytes.empty());
    ASSERT_FALSE(keyBytes.empty());
    // Masking with perms::all leaves the nine access bits, which must be exactly 0600: the private
    // key is for its owner alone.
    EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A second run must keep a good pair byte for byte, or clients that already trust the
    // certificate would stop connecting.
    ASSERT_EQ(RunScript(certs), 0);
    EXPECT_EQ(engine::testing::ReadFileBytes(cert), certBytes);
    EXPECT_EQ(engine::testing::ReadFileBytes(key), keyBytes);

    ServerProcess process({ "--data", dir.File("data"), "--port", "0", "--cert", cert, "--key", key,
                            "--argon2-ops", "min", "--argon2-mem", "min" });
    ASSERT_GT(process.Port(), 0) << process.FirstLine();
    EXPECT_EQ(process.FirstLine(), "listening on 127.0.0.1:" + std::to_string(process.Port()));
    const std::string port = std::to_string(process.Port());
    // Verification compares the host in the URL with the names in the certificate, so it has to
    // cover both the address and localhost.
    for (const std::string& origin : { "https://127.0.0.1:" + port, "https://localhost:" + port })
    {
        SCOPED_TRACE(origin);
        ApiClient client(origin, cert);
        const Fields registration {
            { "fname", "Ana" }, { "lname", "" }, { "email", "ana@example.com" }, { "password", "pw" }
        };
        const ApiReply made = client.Post("regUser", registration);
        // Both rounds register the same address with the same running server, so the second finds
        // it taken. That is why only an answer is required here, and the sign-in below is what
        // must succeed.
        ASSERT_TRUE(made.Answered()) << made.transportError;
        const ApiReply signedIn =
            client.Post("login", { { "email", "ana@example.com" }, { "password", "pw" } });
        EXPECT_EQ(signedIn.Errcode(), 0);
        EXPECT_EQ(signedIn.json["info"]["pass"], "pw");
    }
    // Plain HTTP on the HTTPS port gets no protocol reply.
    EXPECT_EQ(ApiClient("http://127.0.0.1:" + port).Post("login", {}).Errcode(), -1);

    // A key that does not match makes the script start over.
    std::filesystem::copy_file(cert, certs + "/old.pem");
    // The certificate stays valid by itself; only the pairing is broken. New certificate bytes
    // prove that the script compares the two files instead of just looking for them.
    engine::testing::WriteFileBytes(key, "not a key");
    ASSERT_EQ(RunScript(certs), 0);
    EXPECT_NE(engine::testing::ReadFileBytes(cert), certBytes);

    // SIGTERM must end in an orderly stop with exit code 0, not in death by signal.
    process.Signal(SIGTERM);
    EXPECT_EQ(process.Wait(), 0);
}

} // namespace
} // namespace account_server::testing
