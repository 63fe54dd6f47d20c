/*
 * Runs the form client against a real server on the loopback address, over plain HTTP and HTTPS,
 * and checks what arrives there and what each request reports. Post returns a request at once; a
 * URL that is refused is done by then, while others finish as the client is polled, so the tests
 * drive it through PollUntil. The server's scripted replies and gates decide when an answer comes,
 * which lets a test look at a request while it is held. The last test uses the client inside a
 * TestWorld, where playing frames moves the clock that its time limit runs on.
 */
#include "platform/net/FormRequests.h"

#include "platform/testing/LoopbackServer.h"
#include "platform/testing/SelfSignedCertificate.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"

#include <arpa/inet.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using engine::FormFields;
using engine::FormRequest;
using engine::FormRequests;
using engine::testing::LoopbackServer;
using engine::testing::SelfSignedCertificate;

// The bound only keeps a broken build from hanging; a passing run leaves far earlier.
constexpr int kMaxPolls = 2000;
// If each poll uses its whole wait, 2000 polls of 10 ms give up after about 20 s.
constexpr int kPollWaitMs = 10;

// The condition is tested before each poll, so one that already holds costs no wait, and once more
// at the end, so that success in the last poll still counts. It may be called again after it has
// held and should therefore change nothing.
bool PollUntil(FormRequests& requests, const std::function<bool()>& condition)
{
    for (int i = 0; i < kMaxPolls && !condition(); ++i)
    {
        requests.PollBlockingForTesting(kPollWaitMs);
    }
    return condition();
}

bool PollUntilDone(FormRequests& requests, const FormRequest& request)
{
    return PollUntil(requests, [&] { return request.IsDone(); });
}

// A gtest ASSERT needs a function returning void, so this helper and the two below record a
// failure and return null; callers assert on the pointer before using it.
std::unique_ptr<SelfSignedCertificate> MakeCertificate()
{
    auto made = SelfSignedCertificate::Generate();
    EXPECT_TRUE(made.IsOk()) << made.Error();
    return made.IsOk() ? std::move(made).Value() : nullptr;
}

std::unique_ptr<FormRequests> MakeRequests(engine::FormRequestSettings settings)
{
    auto made = FormRequests::Create(std::move(settings));
    EXPECT_TRUE(made.IsOk()) << made.Error();
    return made.IsOk() ? std::move(made).Value() : nullptr;
}

// Takes the result of either Start function by value, so that ownership of the server can be moved
// out of it.
std::unique_ptr<LoopbackServer> Started(engine::Result<std::unique_ptr<LoopbackServer>> made)
{
    EXPECT_TRUE(made.IsOk()) << made.Error();
    return made.IsOk() ? std::move(made).Value() : nullptr;
}

// A port on 127.0.0.1 that nothing listens on: bound once by the kernel's choice, then let go.
int ClosedPort()
{
    const int socketFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    // The address still has port 0, which asks the kernel to pick one; getsockname then writes the
    // chosen port back in network byte order. If either call fails, 0 is returned, and the caller
    // must check for it.
    if (bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    {
        port = ntohs(address.sin_port);
    }
    close(socketFd);
    return port;
}

enum class Transport
{
    Http,
    Https,
};

// The same round trips over plain HTTP and over HTTPS with a certificate trusted through the
// extra-CA setting.
class FormRequestsRoundTrip : public ::testing::TestWithParam<Transport>
{
protected:
    // A failed assertion here makes gtest skip the test body, so the tests can use both pointers
    // without checking them.
    void SetUp() override
    {
        if (GetParam() == Transport::Https)
        {
            m_certificate = MakeCertificate();
            // Has to come before the next line, which dereferences the certificate.
            ASSERT_NE(m_certificate, nullptr);
            m_server = Started(LoopbackServer::StartHttps(*m_certificate));
            m_requests = MakeRequests({ m_certificate->CertificateFile() });
        }
        else
        {
            m_server = Started(LoopbackServer::StartHttp());
            m_requests = MakeRequests({});
        }
        ASSERT_NE(m_server, nullptr);
        ASSERT_NE(m_requests, nullptr);
    }

    std::string Url(const std::string& path) const { return m_server->BaseUrl() + path; }

    // Destroyed bottom-up: the client lets its connections go before the server stops.
    std::unique_ptr<SelfSignedCertificate> m_certificate;
    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<FormRequests> m_requests;
};

INSTANTIATE_TEST_SUITE_P(Transports, FormRequestsRoundTrip,
                         ::testing::Values(Transport::Http, Transport::Https),
                         [](const ::testing::TestParamInfo<Transport>& info) {
                             // The returned text becomes part of the test's name, where gtest
                             // accepts letters, digits and underscores.
                             return info.param == Transport::Http ? "Http" : "Https";
                         });

TEST_P(FormRequestsRoundTrip, FieldsArriveInOrderAndUnchangedAfterDecoding)
{
    const std::string reply = R"({"errcode":0,"info":{"fname":"Zoë","lname":"Ñandú"}})";
    m_server->SetReply("/Api/regUser", 200, reply);
    // The values hold the characters that form encoding must escape: a bare "&" or "=" would split
    // a field and a bare "+" would decode to a space. The "%40" must come back as those three
    // characters, so its percent sign has to travel as "%25". An empty value must still arrive as
    // a field, and the last entry shows that names are escaped too.
    const FormFields fields {
        { "fname", "Zoë" },
        { "lname", "" },
        { "email", "zoë.ñandú+kid&co=1@exämple.com" },
        { "password", "p%40ss w0rd/?#=&+;\x7F" },
        { "profile_num", "-1" },
        { "odd name&=", "x" },
    };
    auto request = m_requests->Post(Url("/Api/regUser"), fields);
    EXPECT_FALSE(request->IsDone()) << "completes only inside Poll";
    ASSERT_TRUE(PollUntilDone(*m_requests, *request));

    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), reply);
    const auto received = m_server->Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/Api/regUser");
    EXPECT_EQ(received[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(received[0].fields, fields);
    // Finishing takes the request off the count, though the test still holds it.
    EXPECT_EQ(m_requests->InFlightCount(), 0u);
}

TEST_P(FormRequestsRoundTrip, EmptyFormAndLargeReply)
{
    std::string reply = "[";
    // At least 307,200 bytes, too many to arrive in one piece, so the client has to join the parts
    // in order. Each round leaves a trailing comma, and the "0]" after the loop completes the
    // array.
    while (reply.size() < 300 * 1024)
    {
        reply += R"({"profile_name":"ñandú"},)";
    }
    reply += "0]";
    m_server->SetReply("/Api/get_profiles", 200, reply);
    auto request = m_requests->Post(Url("/Api/get_profiles"), {});
    ASSERT_TRUE(PollUntilDone(*m_requests, *request));

    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), reply);
    ASSERT_EQ(m_server->RequestCount(), 1u);
    EXPECT_EQ(m_server->Requests()[0].body, "");
}

TEST_P(FormRequestsRoundTrip, ErrorStatusGivesItsStatusLineAndNoReply)
{
    struct Case
    {
        int status;
        std::string error; // empty: success
    };
    // One client serves the whole list, and the successes come last, so an earlier error must not
    // carry over into a later request. 201 counts as success just as 200 does.
    const std::vector<Case> cases {
        { 400, "HTTP/1.1 400 Bad Request" },
        { 404, "HTTP/1.1 404 Not Found" },
        { 500, "HTTP/1.1 500 Internal Server Error" },
        { 503, "HTTP/1.1 503 Service Unavailable" },
        { 200, "" },
        { 201, "" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.status);
        const std::string body = R"({"errcode":)" + std::to_string(c.status) + "}";
        m_server->SetReply("/Api/login", c.status, body);
        auto request = m_requests->Post(Url("/Api/login"), { { "email", "a@b.c" } });
        ASSERT_TRUE(PollUntilDone(*m_requests, *request));
        EXPECT_EQ(request->Error(), c.error);
        // The server sends a body with the error statuses too; the client must drop it.
        EXPECT_EQ(request->Text(), c.error.empty() ? body : "");
    }
}

TEST_P(FormRequestsRoundTrip, UnscriptedPathIsNotFound)
{
    // No reply was set for this path, so the server answers 404 by itself, and the client must
    // report that like a scripted one.
    auto request = m_requests->Post(Url("/Api/nothing_here"), { { "email", "a@b.c" } });
    ASSERT_TRUE(PollUntilDone(*m_requests, *request));
    EXPECT_EQ(request->Error(), "HTTP/1.1 404 Not Found");
}

TEST_P(FormRequestsRoundTrip, ConnectionClosedBeforeTheBodyGivesAnError)
{
    m_server->SetDropConnection("/Api/login");
    auto request = m_requests->Post(Url("/Api/login"), { { "email", "a@b.c" } });
    ASSERT_TRUE(PollUntilDone(*m_requests, *request));
    // The wording comes from the transfer library and may differ between the two transports, so
    // the test asks just for some text.
    EXPECT_NE(request->Error(), "");
    EXPECT_EQ(request->Text(), "");
}

TEST_P(FormRequestsRoundTrip, TwoRequestsInFlightCompleteIndependently)
{
    m_server->SetReply("/Api/slow", 200, R"({"which":"slow"})");
    m_server->SetReply("/Api/fast", 200, R"({"which":"fast"})");
    m_server->CloseGate("/Api/slow");

    auto slow = m_requests->Post(Url("/Api/slow"), { { "n", "1" } });
    auto fast = m_requests->Post(Url("/Api/fast"), { { "n", "2" } });
    // Both count as in flight from Post on, before the first poll.
    EXPECT_EQ(m_requests->InFlightCount(), 2u);
    ASSERT_TRUE(PollUntilDone(*m_requests, *fast));
    EXPECT_EQ(fast->Error(), "");
    EXPECT_EQ(fast->Text(), R"({"which":"fast"})");
    // Waits until the server has received both requests. Without this, the slow one could be
    // unfinished merely because it had not been sent yet.
    ASSERT_TRUE(PollUntil(*m_requests, [&] { return m_server->RequestCount() == 2; }));
    EXPECT_FALSE(slow->IsDone()) << "held at the server's gate";

    m_server->OpenGate("/Api/slow");
    ASSERT_TRUE(PollUntilDone(*m_requests, *slow));
    EXPECT_EQ(slow->Error(), "");
    EXPECT_EQ(slow->Text(), R"({"which":"slow"})");
    EXPECT_EQ(fast->Text(), R"({"which":"fast"})") << "a completed request keeps its reply";
}

TEST_P(FormRequestsRoundTrip, DroppedRequestIsCancelledAndOthersCarryOn)
{
    m_server->SetReply("/Api/slow", 200, R"({"which":"slow"})");
    m_server->SetReply("/Api/fast", 200, R"({"which":"fast"})");
    m_server->CloseGate("/Api/slow");

    auto slow = m_requests->Post(Url("/Api/slow"), { { "n", "1" } });
    // Makes sure the request is at the server and waiting for its reply, so that dropping it
    // cancels a running transfer. The next one is dropped without having been polled, which covers
    // the other early state.
    ASSERT_TRUE(PollUntil(*m_requests, [&] { return m_server->RequestCount() == 1; }));
    auto neverStarted = m_requests->Post(Url("/Api/fast"), { { "n", "0" } });
    EXPECT_EQ(m_requests->InFlightCount(), 2u);

    const std::weak_ptr<FormRequest> watched = slow;
    slow.reset();
    neverStarted.reset();
    EXPECT_TRUE(watched.expired()) << "the facility keeps no reference of its own";
    // Releasing the last reference takes a request off the count at once, with no poll in between.
    EXPECT_EQ(m_requests->InFlightCount(), 0u);

    // The held reply now goes out to a transfer that no longer exists; polling through it
    // must touch nothing of the dropped request.
    m_server->OpenGate("/Api/slow");
    auto fast = m_requests->Post(Url("/Api/fast"), { { "n", "2" } });
    ASSERT_TRUE(PollUntilDone(*m_requests, *fast));
    EXPECT_EQ(fast->Text(), R"({"which":"fast"})");
    // The path that was cancelled must work again for a new request, now that its gate is open.
    auto again = m_requests->Post(Url("/Api/slow"), { { "n", "3" } });
    ASSERT_TRUE(PollUntilDone(*m_requests, *again));
    EXPECT_EQ(again->Text(), R"({"which":"slow"})");
}

TEST_P(FormRequestsRoundTrip, RequestOutlivingItsFacilityStaysPending)
{
    m_server->CloseGate("/Api/slow");
    auto slow = m_requests->Post(Url("/Api/slow"), { { "n", "1" } });
    ASSERT_TRUE(PollUntil(*m_requests, [&] { return m_server->RequestCount() == 1; }));
    // The client goes first while a request is still held. That request stays unfinished, with no
    // error, because nothing is left to complete it.
    m_requests.reset();
    EXPECT_FALSE(slow->IsDone());
    EXPECT_EQ(slow->Error(), "");
    m_server->OpenGate("/Api/slow");
    // Released after its client is gone, so its destruction must not reach back into the client.
    slow.reset();
}

TEST(FormRequestsTest, RefusedConnectionGivesAnError)
{
    auto requests = MakeRequests({});
    ASSERT_NE(requests, nullptr);
    const int port = ClosedPort();
    ASSERT_NE(port, 0);
    auto request =
        requests->Post("http://127.0.0.1:" + std::to_string(port) + "/Api/login", { { "email", "a" } });
    ASSERT_TRUE(PollUntilDone(*requests, *request));
    EXPECT_NE(request->Error(), "");
    EXPECT_EQ(request->Text(), "");
}

TEST(FormRequestsTest, CertificateNotInTheTrustedSetFailsTls)
{
    auto certificate = MakeCertificate();
    // Made the same way as the server's certificate but with a key of its own, so trusting it must
    // not extend to the server: a matching name is not enough.
    auto impostor = MakeCertificate();
    ASSERT_NE(certificate, nullptr);
    ASSERT_NE(impostor, nullptr);
    auto server = Started(LoopbackServer::StartHttps(*certificate));
    ASSERT_NE(server, nullptr);
    server->SetReply("/Api/login", 200, R"({"errcode":0})");

    struct Case
    {
        std::string name;
        std::string extraCaFile;
    };
    const std::vector<Case> cases {
        { "system store only", "" },
        { "another certificate of the same name", impostor->CertificateFile() },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto requests = MakeRequests({ c.extraCaFile });
        ASSERT_NE(requests, nullptr);
        auto request = requests->Post(server->BaseUrl() + "/Api/login", { { "email", "a" } });
        ASSERT_TRUE(PollUntilDone(*requests, *request));
        EXPECT_NE(request->Error(), "");
        EXPECT_EQ(request->Text(), "");
    }
    // The handshake fails before the form is sent, so neither of the two attempts shows up as a
    // request.
    EXPECT_EQ(server->RequestCount(), 0u) << "nothing is sent to an unverified peer";

    // The same server, trusted, by either name the certificate holds.
    auto trusting = MakeRequests({ certificate->CertificateFile() });
    ASSERT_NE(trusting, nullptr);
    for (const std::string host : { "127.0.0.1", "localhost" })
    {
        SCOPED_TRACE(host);
        // Built by hand because the host is what varies; the certificate has to match the name
        // used in the URL, not just the server reached.
        auto request = trusting->Post("https://" + host + ":" + std::to_string(server->Port()) + "/Api/login",
                                      { { "e", "a" } });
        ASSERT_TRUE(PollUntilDone(*trusting, *request));
        EXPECT_EQ(request->Error(), "");
        EXPECT_EQ(request->Text(), R"({"errcode":0})");
    }
}

TEST(FormRequestsTest, RefusedUrlsFailAtOnceWithoutTraffic)
{
    auto requests = MakeRequests({});
    ASSERT_NE(requests, nullptr);
    const std::vector<std::string> urls {
        "http://example.com/Api/login",
        "http://10.0.0.1/Api/login",
        "http://128.0.0.1/Api/login",
        "http://0.0.0.0/Api/login",
        "http://[::2]/Api/login",
        "http://[::ffff:10.0.0.1]/Api/login",
        "http://127.0.0.1.example.com/Api/login",
        "http://localhost.example.com/Api/login",
        "http://127.0.0.1@example.com/Api/login",
        "http://127.0.0.1:1@example.com/Api/login",
        "ftp://127.0.0.1/Api/login",
        "file:///etc/passwd",
        "127.0.0.1/Api/login",
        "not a url",
        "",
    };
    for (const std::string& url : urls)
    {
        SCOPED_TRACE(url);
        // Post still returns a request for a refused URL, so callers handle this like other
        // failures and need no separate path.
        auto request = requests->Post(url, { { "email", "a@b.c" }, { "password", "secret" } });
        EXPECT_TRUE(request->IsDone()) << "refused before any Poll";
        EXPECT_NE(request->Error(), "");
        EXPECT_EQ(request->Text(), "");
        EXPECT_EQ(requests->InFlightCount(), 0u) << "never handed to the transfer engine";
    }
}

TEST(FormRequestsTest, PlainHttpIsSentToEveryLoopbackSpelling)
{
    auto server = Started(LoopbackServer::StartHttp());
    ASSERT_NE(server, nullptr);
    server->SetReply("/Api/login", 200, "{}");
    auto requests = MakeRequests({});
    ASSERT_NE(requests, nullptr);
    const std::string port = std::to_string(server->Port());

    struct Case
    {
        std::string host;
        bool reachesServer; // false: a loopback address the server is not bound to
    };
    const std::vector<Case> cases {
        { "127.0.0.1", true },          { "localhost", true },
        { "LocalHost", true },          { "127.1", true },
        { "2130706433", true },         { "127.0.0.2", false },
        { "127.255.255.254", false },   { "[::1]", false },
        { "[0:0:0:0:0:0:0:1]", false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.host);
        auto request = requests->Post("http://" + c.host + ":" + port + "/Api/login", { { "e", "a" } });
        // This tells an accepted URL from a refused one, which would be done already; an error
        // later on is then a connection error.
        EXPECT_FALSE(request->IsDone()) << "started, not refused";
        EXPECT_EQ(requests->InFlightCount(), 1u);
        ASSERT_TRUE(PollUntilDone(*requests, *request));
        if (c.reachesServer)
        {
            EXPECT_EQ(request->Error(), "");
            EXPECT_EQ(request->Text(), "{}");
        }
        else
        {
            EXPECT_NE(request->Error(), "");
        }
    }
}

TEST(FormRequestsTest, UnusableExtraCaFileIsRefusedAtCreation)
{
    auto certificate = MakeCertificate();
    ASSERT_NE(certificate, nullptr);
    struct Case
    {
        std::string name;
        std::string path;
    };
    engine::testing::TempFolder folder("ca");
    // Opening a FIFO for reading normally blocks until something opens it for writing, so the
    // file's kind must be checked without waiting on it.
    const std::string fifo = (folder / "fifo.pem").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string oversized = (folder / "oversized.pem").string();
    // One byte over the limit. The temporary stream closes at the end of this statement, so the
    // whole file is on disk before Create looks at it.
    std::ofstream(oversized) << std::string(engine::kMaxCaFileBytes + 1, '\n');
    const std::vector<Case> cases {
        { "missing file", certificate->CertificateFile() + ".missing" },
        { "a key, not a certificate", certificate->KeyFile() },
        // These once hung the start or read without end.
        { "a FIFO", fifo },
        { "an endless device", "/dev/zero" },
        { "a folder", folder.Path().string() },
        { "over the size", oversized },
    };
    // Matched to the cases by position, so a new case needs its reason at the same index here.
    const std::vector<std::string> reasons { "(missing)",
                                             "(no certificate in it)",
                                             "(not a regular file)",
                                             "(not a regular file)",
                                             "(not a regular file)",
                                             "(larger than 1048576 bytes)" };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Calls Create directly, because MakeRequests would record the expected error as a test
        // failure.
        auto made = FormRequests::Create({ c.path });
        EXPECT_FALSE(made.IsOk());
        EXPECT_EQ(made.Error(), "no PEM certificate can be read from " + c.path + " " + reasons[i]);
    }
}

// The extra CA file is an option: one that cannot be read once stopped the app from starting.
TEST(FormRequestsTest, TheAppStartsWithoutAnExtraCaFileItCannotRead)
{
    engine::testing::TestWorldOptions options;
    options.extraCaFile = "/no/such/extra-ca.pem";
    engine::testing::TestWorld world(options);
    // Create refuses such a file, but the world falls back to a client without it and keeps the
    // reason in a warning.
    ASSERT_NE(world.GetRuntime().GetFacility<FormRequests>(), nullptr);
    EXPECT_TRUE(world.Log().Contains(
        engine::Severity::Warning, "Starting without the extra CA file: no PEM certificate can be read from "
                                   "/no/such/extra-ca.pem (missing)"));
}

} // namespace

namespace {

// Replies that once took a gigabyte, grew without end or left the request waiting forever: each
// ends as a transport failure with no text, on the engine's clock where time is what matters.
TEST(FormRequestsHostileServerTest, HugeEndlessAndSilentRepliesEndAsTransportFailures)
{
    engine::testing::TestWorld world;
    // The world's own client is used, so that playing frames moves the clock of its time limit.
    FormRequests& requests = *world.GetRuntime().GetFacility<FormRequests>();
    auto server = Started(LoopbackServer::StartHttp());
    ASSERT_NE(server, nullptr);
    // The expected limit is read from the default settings, which the world's client is taken to
    // use.
    const engine::FormRequestSettings defaults;
    const std::string cap = "the reply is larger than " + std::to_string(defaults.maxReplyBytes) + " bytes";
    // One byte over the limit and exactly at it, to pin down that the limit itself is still
    // allowed.
    server->SetReply("/Api/huge", 200, std::string(defaults.maxReplyBytes + 1, ' '));
    server->SetReply("/Api/justFits", 200, std::string(defaults.maxReplyBytes, ' '));
    server->SetEndlessReply("/Api/endless");
    server->CloseGate("/Api/silent");

    // Polls the network and plays a frame in turn, so transfers move on while the engine's clock
    // runs as it would in the app.
    const auto play = [&](const FormRequest& request) {
        for (int i = 0; i < kMaxPolls && !request.IsDone(); ++i)
        {
            requests.PollBlockingForTesting(kPollWaitMs);
            world.Play(1);
        }
        return request.IsDone();
    };
    for (const auto& [path, error] : std::vector<std::pair<std::string, std::string>> {
             { "/Api/huge", cap }, { "/Api/endless", cap }, { "/Api/justFits", "" } })
    {
        SCOPED_TRACE(path);
        auto request = requests.Post(server->BaseUrl() + path, { { "email", "a@b.c" } });
        ASSERT_TRUE(play(*request));
        EXPECT_EQ(request->Error(), error);
        // A reply that is cut off leaves no partial text behind.
        EXPECT_EQ(request->Text().size(), error.empty() ? defaults.maxReplyBytes : 0u);
    }

    auto silent = requests.Post(server->BaseUrl() + "/Api/silent", { { "email", "a@b.c" } });
    // The three requests above were counted too, so the fourth is the silent one. It has to reach
    // the server before the clock is moved, so that what follows measures waiting for a reply.
    ASSERT_TRUE(PollUntil(requests, [&] { return server->RequestCount() == 4; }));
    // Frames of one second each: 29 s stays under the 30 s limit, and the two frames further down
    // bring it to 31 s. The test itself does not poll here, so playing frames must be enough to
    // end the request.
    world.Play(29, 1.0f);
    EXPECT_FALSE(silent->IsDone()) << "a wait under the limit is no failure";
    world.Play(2, 1.0f);
    ASSERT_TRUE(silent->IsDone());
    EXPECT_EQ(silent->Error(), "no progress for 30 s");
    EXPECT_EQ(requests.InFlightCount(), 0u);
}

} // namespace
