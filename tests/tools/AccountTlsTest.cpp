// What the HTTPS front agrees to: TLS 1.2 with AEAD suites only, and TLS 1.3; never an older
// version. Every suite this OpenSSL knows is offered alone, one handshake each.
#include "RawSocket.h"
#include "ServerFixture.h"
#include "platform/testing/SelfSignedCertificate.h"

#include <gtest/gtest.h>
#include <memory>
#include <openssl/ssl.h>
#include <set>

namespace account_server::testing {
namespace {

using Context = std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)>;

// Starts the server with a freshly generated certificate, then performs handshakes through OpenSSL
// directly, so each test decides exactly what the client offers and sees what the server picks.
class TlsTest : public ServerTest
{
protected:
    void SetUp() override
    {
        auto made = engine::testing::SelfSignedCertificate::Generate();
        ASSERT_TRUE(made.IsOk()) << made.Error();
        m_certificate = std::move(made).Value();
        ServerSettings settings = TestSettings(DataFolder());
        settings.certificateFile = m_certificate->CertificateFile();
        settings.keyFile = m_certificate->KeyFile();
        Restart(settings);
    }

    // A client that speaks only `version` and offers only `suites` (TLS 1.2 and older) or
    // `suites13` (TLS 1.3); every security level allowed, so that the server alone refuses.
    static Context Client(int version, const char* suites, const char* suites13 = nullptr)
    {
        Context context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
        // At the default level OpenSSL may itself withhold old versions and weak suites, and the
        // refusal would then say nothing about the server.
        SSL_CTX_set_security_level(context.get(), 0);
        SSL_CTX_set_min_proto_version(context.get(), version);
        SSL_CTX_set_max_proto_version(context.get(), version);
        // OpenSSL keeps two separate lists, this one for TLS 1.2 and older and the next for TLS
        // 1.3. A null argument leaves its list at the default; a suite the library cannot set
        // yields an empty context, which the caller must check.
        if (suites != nullptr && SSL_CTX_set_cipher_list(context.get(), suites) != 1)
        {
            return Context(nullptr, SSL_CTX_free);
        }
        if (suites13 != nullptr && SSL_CTX_set_ciphersuites(context.get(), suites13) != 1)
        {
            return Context(nullptr, SSL_CTX_free);
        }
        return context;
    }

    // The suite agreed on, or empty when the handshake failed.
    std::string Handshake(SSL_CTX* context)
    {
        RawSocket socket(m_server->Port());
        // Declared after the socket and so freed before it; SSL_set_fd leaves closing the
        // descriptor to the socket.
        std::unique_ptr<SSL, void (*)(SSL*)> tls(SSL_new(context), SSL_free);
        SSL_set_fd(tls.get(), socket.Fd());
        if (!socket.IsOpen() || SSL_connect(tls.get()) != 1)
        {
            return {};
        }
        const std::string agreed = SSL_CIPHER_get_name(SSL_get_current_cipher(tls.get()));
        SSL_shutdown(tls.get());
        return agreed;
    }

    // Kept for the whole test, as the settings hold only the paths of its files.
    std::unique_ptr<engine::testing::SelfSignedCertificate> m_certificate;
};

// Goes by OpenSSL's names: ECDHE-RSA-AES128-GCM-SHA256 passes, while ECDHE-RSA-AES256-SHA384 names
// no AEAD mode and is a CBC suite.
bool IsAead(const std::string& suite)
{
    return suite.find("GCM") != std::string::npos || suite.find("CHACHA20") != std::string::npos ||
           suite.find("CCM") != std::string::npos;
}

TEST_F(TlsTest, Tls12AgreesToAeadSuitesOnlyAndRefusesCbcAndSha1)
{
    // ALL leaves out the suites without encryption; COMPLEMENTOFALL adds them, so they are offered
    // too.
    Context all = Client(TLS1_2_VERSION, "ALL:COMPLEMENTOFALL:@SECLEVEL=0");
    ASSERT_TRUE(all);
    // The list belongs to the context, so `all` has to outlive the loop.
    STACK_OF(SSL_CIPHER)* known = SSL_CTX_get_ciphers(all.get());
    std::set<std::string> agreed;
    int offered = 0;
    for (int i = 0; i < sk_SSL_CIPHER_num(known); ++i)
    {
        const std::string name = SSL_CIPHER_get_name(sk_SSL_CIPHER_value(known, i));
        // The TLS 1.3 suites, which are set apart.
        if (name.starts_with("TLS_"))
        {
            continue;
        }
        // With a single suite on offer, a completed handshake means the server accepts that very
        // suite. Offering several would reveal only its favourite.
        const Context one = Client(TLS1_2_VERSION, (name + ":@SECLEVEL=0").c_str());
        if (!one)
        {
            continue;
        }
        ++offered;
        const std::string suite = Handshake(one.get());
        if (!suite.empty())
        {
            agreed.insert(suite);
            EXPECT_TRUE(IsAead(suite)) << suite;
        }
    }
    // Guards against a loop that skipped nearly everything and so proved nothing.
    EXPECT_GT(offered, 30) << "this OpenSSL should know far more TLS 1.2 suites";
    // Which of the two can be agreed on depends on the type of the certificate's key.
    EXPECT_TRUE(agreed.contains("ECDHE-RSA-AES128-GCM-SHA256") ||
                agreed.contains("ECDHE-ECDSA-AES128-GCM-SHA256"))
        << ::testing::PrintToString(agreed);
    // AES128-GCM-SHA256 is AEAD and would pass IsAead, but its plain RSA key exchange lacks
    // forward secrecy, so it has to be named here.
    for (const char* refused : { "ECDHE-RSA-AES128-SHA", "ECDHE-ECDSA-AES128-SHA", "AES128-SHA", "AES256-SHA",
                                 "ECDHE-RSA-AES256-SHA384", "AES128-GCM-SHA256" })
    {
        EXPECT_FALSE(agreed.contains(refused)) << refused;
    }
}

TEST_F(TlsTest, Tls13IsSpokenAndOlderVersionsAreNot)
{
    for (const char* suite :
         { "TLS_AES_128_GCM_SHA256", "TLS_AES_256_GCM_SHA384", "TLS_CHACHA20_POLY1305_SHA256" })
    {
        SCOPED_TRACE(suite);
        const Context client = Client(TLS1_3_VERSION, nullptr, suite);
        ASSERT_TRUE(client);
        EXPECT_EQ(Handshake(client.get()), suite);
    }
    for (const int old : { TLS1_VERSION, TLS1_1_VERSION })
    {
        SCOPED_TRACE(old);
        const Context client = Client(old, "ALL:@SECLEVEL=0");
        // The client must be able to offer the old version, or the empty result below would not be
        // the server's doing.
        ASSERT_TRUE(client);
        EXPECT_EQ(Handshake(client.get()), "");
    }
}

} // namespace
} // namespace account_server::testing
