// Clients that try to exhaust the server: bodies that inflate, bodies and headers without end,
// clients that send too slowly or not at all, and many connections kept open. Each attack is
// refused or cut off within its limits while ordinary clients keep being served.
#include "RawSocket.h"
#include "ServerFixture.h"
#include "platform/testing/SelfSignedCertificate.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <latch>
#include <openssl/ssl.h>
#include <thread>
#include <zlib.h>

namespace account_server::testing {
namespace {

constexpr std::size_t kMemoryBound = 64u << 20;

const std::string kEmail = "ana@example.com";
const std::string kPassword = "correct horse";

std::string LoginBody()
{
    return EncodeForm({ { "email", kEmail }, { "password", kPassword } });
}

// A gzip stream of `inflated` zero bytes: some thousand times smaller than what it inflates to.
std::string GzipOfZeros(std::size_t inflated)
{
    z_stream stream {};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    for (std::size_t fed = 0; fed < inflated;)
    {
        const std::size_t chunk = std::min(zeros.size(), inflated - fed);
        fed += chunk;
        stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(chunk);
        const int flush = fed == inflated ? Z_FINISH : Z_NO_FLUSH;
        do
        {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof(buffer);
            deflate(&stream, flush);
            out.append(buffer, sizeof(buffer) - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

// Runs `attack(i)` four at a time, as four clients at once.
template <class Attack> void FourAtOnce(const Attack& attack)
{
    std::latch start(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
    {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            attack(i);
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
}

class HostileClientsTest : public ServerTest
{
protected:
    void SetUp() override
    {
        // The TLS clients write through OpenSSL's socket writes, which raise SIGPIPE once the
        // server has cut them off; a cut-off client is what these tests expect, not a crash.
        std::signal(SIGPIPE, SIG_IGN);
        ServerTest::SetUp();
        ASSERT_EQ(RegisterAndLogin(kEmail, kPassword).Errcode(), 0);
        m_peakBefore = PeakResidentBytes();
    }

    int Port() const { return m_server->Port(); }

    // The server's memory stayed bounded and it still answers.
    void ExpectStillWell()
    {
        EXPECT_LT(PeakResidentBytes() - m_peakBefore, kMemoryBound);
        EXPECT_EQ(Login(kEmail, kPassword).Errcode(), 0);
    }

    std::size_t m_peakBefore { 0 };
};

TEST_F(HostileClientsTest, CompressedBodiesAreRefusedWithoutBeingInflated)
{
    // 16 KiB inflating to 16 MiB, just inside the body limit as sent.
    const std::string bomb = GzipOfZeros(16u << 20);
    ASSERT_LT(bomb.size(), 16u * 1024);
    FourAtOnce([&](int) {
        for (const char* coding : { "gzip", "deflate", "identity" })
        {
            SCOPED_TRACE(coding);
            RawSocket client(Port());
            ASSERT_TRUE(client.IsOpen());
            client.Send(FormRequest("login", bomb, "Content-Encoding: " + std::string(coding) + "\r\n"));
            const RawReply reply = client.Read();
            EXPECT_EQ(reply.status, 415) << reply.head;
            EXPECT_EQ(reply.Errcode(), 10);
        }
        // A transfer coding under the chunks is a compression too.
        RawSocket client(Port());
        client.Send("POST /Api/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip, chunked\r\n\r\n");
        EXPECT_EQ(client.Read().status, 415);
    });
    ExpectStillWell();
}

TEST_F(HostileClientsTest, BodiesOverTheLimitAreRefusedWhateverTheirFraming)
{
    FourAtOnce([&](int) {
        {
            // Announced: refused on the header, before a byte of the body is read.
            RawSocket client(Port());
            client.Send(
                "POST /Api/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                "Content-Length: 1073741824\r\n\r\n");
            const RawReply reply = client.Read();
            EXPECT_EQ(reply.status, 413) << reply.head;
            EXPECT_EQ(reply.Errcode(), 10);
        }
        {
            // Chunked without end: refused once the chunks pass the limit, however many follow.
            RawSocket client(Port());
            client.Send(
                "POST /Api/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                "Transfer-Encoding: chunked\r\n\r\n");
            const std::string chunk = "1000\r\n" + std::string(4096, 'x') + "\r\n";
            const std::size_t sent = client.Flood(chunk, 64u << 20);
            EXPECT_LT(sent, 64u << 20);
            const RawReply reply = client.Read();
            EXPECT_TRUE(reply.status == 413 || reply.status == 0) << reply.head;
        }
    });
    // A chunked body within the limit is read like any other.
    RawSocket client(Port());
    const std::string body = LoginBody();
    char size[16];
    std::snprintf(size, sizeof(size), "%zx", body.size());
    client.Send("POST /Api/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                "Transfer-Encoding: chunked\r\n\r\n" +
                std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n");
    const RawReply reply = client.Read();
    EXPECT_EQ(reply.status, 200) << reply.head;
    EXPECT_EQ(reply.Errcode(), 0);
    ExpectStillWell();
}

TEST_F(HostileClientsTest, HeadersWithoutEndAndTooManyFieldsAreRefused)
{
    FourAtOnce([&](int) {
        RawSocket client(Port());
        client.Send("POST /Api/login HTTP/1.1\r\nHost: x\r\n");
        // 400 MB of header lines were asked for; the server stops taking them long before 64 MiB.
        const std::size_t sent = client.Flood("X-Pad: " + std::string(1000, 'p') + "\r\n", 64u << 20);
        EXPECT_LT(sent, 64u << 20);
        const RawReply reply = client.Read();
        EXPECT_TRUE(reply.status == 431 || reply.status == 0) << reply.head;
    });
    std::string fields;
    for (int i = 0; i < 100; ++i)
    {
        fields += "X-F" + std::to_string(i) + ": 1\r\n";
    }
    RawSocket client(Port());
    client.Send(FormRequest("login", LoginBody(), fields));
    const RawReply reply = client.Read();
    EXPECT_EQ(reply.status, 431) << reply.head;
    EXPECT_EQ(reply.Errcode(), 10);
    ExpectStillWell();
}

// A TLS client on a raw socket, to send a request one byte at a time after the handshake.
class TlsDrip
{
public:
    TlsDrip(SSL_CTX* context, int port) : m_socket(port)
    {
        m_ssl = SSL_new(context);
        SSL_set_fd(m_ssl, m_socket.Fd());
        m_open = m_socket.IsOpen() && SSL_connect(m_ssl) == 1;
    }
    ~TlsDrip() { SSL_free(m_ssl); }
    TlsDrip(const TlsDrip&) = delete;
    TlsDrip& operator=(const TlsDrip&) = delete;

    bool IsOpen() const { return m_open; }
    int Fd() const { return m_socket.Fd(); }
    // False once the connection is gone.
    bool Send(std::string_view bytes)
    {
        m_open = m_open && SSL_write(m_ssl, bytes.data(), static_cast<int>(bytes.size())) > 0;
        return m_open;
    }
    // Called when the socket is readable: false when the server has closed the connection.
    bool StillOpen()
    {
        char byte = 0;
        m_open = m_open && SSL_read(m_ssl, &byte, 1) > 0;
        return m_open;
    }

private:
    RawSocket m_socket;
    SSL* m_ssl { nullptr };
    bool m_open { false };
};

// The 99th percentile of `values`.
double P99(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

TEST_F(HostileClientsTest, SlowAndSilentClientsNeitherHoldTheServerNorStayConnected)
{
    ASSERT_TRUE(AllowOpenFiles(2048)) << "needs 2048 open files";
    const auto certificate = engine::testing::SelfSignedCertificate::Generate();
    ASSERT_TRUE(certificate.IsOk()) << certificate.Error();
    ServerSettings settings = TestSettings(DataFolder());
    settings.certificateFile = certificate.Value()->CertificateFile();
    settings.keyFile = certificate.Value()->KeyFile();
    // A server whose connections hold its threads makes ordinary clients wait for the slow ones
    // to be cut off at these deadlines; one that does not serves them far sooner. The bound below
    // is the deadline, not a speed goal, so a slow or busy machine does not fail the test (the
    // 99th percentile itself is printed, and measured in bench/).
    constexpr auto kDeadline = std::chrono::milliseconds(4000);
    settings.limits.requestDeadline = kDeadline;
    settings.limits.handshakeDeadline = kDeadline;
    // Fifty clients from one address: the limits on guessing and the cap of connections per
    // address are not what this is about.
    settings.attemptLimits = Unlimited();
    settings.limits.maxConnectionsPerAddress = 0;
    Restart(settings);

    // 100 clients that start a request and then send one byte at a time, never finishing it,
    // and 100 that open a TLS connection and say nothing.
    std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> tls(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    std::vector<std::unique_ptr<TlsDrip>> slow;
    std::vector<RawSocket> silent;
    for (int i = 0; i < 100; ++i)
    {
        silent.emplace_back(Port());
        slow.push_back(std::make_unique<TlsDrip>(tls.get(), Port()));
        ASSERT_TRUE(slow.back()->IsOpen()) << i;
    }
    std::atomic<bool> served { false };
    std::atomic<int> slowStillOpen { 0 };
    std::thread dripping([&] {
        // The start of a request, then one byte from each, a round every 100 ms, until the
        // server has cut them all off: a deadline on the whole request, not on each read.
        for (auto& client : slow)
        {
            client->Send("POST /Api/login HTTP/1.1\r\nHost: x\r\n");
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        std::vector<bool> open(slow.size(), true);
        while (std::chrono::steady_clock::now() < until)
        {
            std::vector<pollfd> entries;
            for (std::size_t i = 0; i < slow.size(); ++i)
            {
                if (open[i] && !slow[i]->Send("X"))
                {
                    open[i] = false;
                }
                entries.push_back(pollfd { slow[i]->Fd(), POLLIN, 0 });
            }
            ::poll(entries.data(), entries.size(), 100);
            for (std::size_t i = 0; i < slow.size(); ++i)
            {
                if (open[i] && (entries[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 &&
                    !slow[i]->StillOpen())
                {
                    open[i] = false;
                }
            }
            if (served && std::none_of(open.begin(), open.end(), [](bool o) { return o; }))
            {
                break;
            }
        }
        slowStillOpen = static_cast<int>(std::count(open.begin(), open.end(), true));
    });

    // Meanwhile 50 ordinary clients sign in, four times each, on connections kept alive.
    constexpr int kClients = 50;
    constexpr int kEach = 4;
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<int> wrong { 0 };
    {
        std::latch start(kClients);
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
        {
            clients.emplace_back([&, c] {
                httplib::Client client("https://127.0.0.1:" + std::to_string(Port()));
                client.set_ca_cert_path(settings.certificateFile.c_str());
                client.enable_server_certificate_verification(true);
                client.set_keep_alive(true);
                start.arrive_and_wait();
                for (int k = 0; k < kEach; ++k)
                {
                    const auto begin = std::chrono::steady_clock::now();
                    const auto reply =
                        client.Post("/Api/login", LoginBody(), "application/x-www-form-urlencoded");
                    latencies[c].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                            .count());
                    wrong += !reply || reply->body.find("\"errcode\":0") == std::string::npos ? 1 : 0;
                }
            });
        }
        for (std::thread& client : clients)
        {
            client.join();
        }
    }
    served = true;
    std::vector<double> all;
    for (const auto& one : latencies)
    {
        all.insert(all.end(), one.begin(), one.end());
    }
    EXPECT_EQ(wrong, 0);
    const double p99 = P99(all);
    std::printf("99th percentile of %zu sign-ins beside the slow and silent clients: %.1f ms\n", all.size(),
                p99);
    EXPECT_LT(p99, static_cast<double>(kDeadline.count()))
        << "ms, the 99th percentile of " << all.size()
        << " sign-ins: ordinary clients waited for the slow ones";

    dripping.join();
    EXPECT_EQ(slowStillOpen, 0) << "slow clients still connected after the request deadline";
    int silentStillOpen = 0;
    for (RawSocket& client : silent)
    {
        silentStillOpen += client.ClosedByServer() ? 0 : 1;
    }
    EXPECT_EQ(silentStillOpen, 0) << "silent TLS connections still open after the handshake deadline";
}

TEST_F(HostileClientsTest, AnIdleKeptAliveConnectionIsClosed)
{
    ServerSettings settings = TestSettings(DataFolder());
    settings.limits.idleTimeout = std::chrono::milliseconds(300);
    Restart(settings);
    RawSocket client(Port());
    ASSERT_TRUE(client.Send(FormRequest("login", LoginBody())));
    const RawReply reply = client.Read();
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.Errcode(), 0);
    EXPECT_TRUE(client.ClosedByServer());
}

TEST_F(HostileClientsTest, FiveHundredKeptAliveClientsAreAllServed)
{
    constexpr int kClients = 500;
    ASSERT_TRUE(AllowOpenFiles(2 * kClients + 200)) << "needs " << 2 * kClients + 200 << " open files";
    // All from one address, which is not capped here.
    ServerSettings settings = TestSettings(DataFolder());
    settings.limits.maxConnectionsPerAddress = 0;
    Restart(settings);
    ASSERT_EQ(Login(kEmail, kPassword).Errcode(), 0);
    std::vector<RawSocket> clients;
    for (int i = 0; i < kClients; ++i)
    {
        clients.emplace_back(Port());
        ASSERT_TRUE(clients.back().IsOpen()) << i;
    }
    // Two rounds: every connection is answered, and is still there for its second request.
    const std::string request = FormRequest("get_progress", EncodeForm({ { "email", kEmail } }),
                                            "Authorization: Bearer " + TokenOf(kEmail) + "\r\n");
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        for (RawSocket& client : clients)
        {
            ASSERT_TRUE(client.Send(request));
        }
        int answered = 0;
        for (RawSocket& client : clients)
        {
            const RawReply reply = client.Read();
            answered += reply.status == 200 && reply.Errcode() == 0 ? 1 : 0;
        }
        EXPECT_EQ(answered, kClients);
    }
}

} // namespace
} // namespace account_server::testing
