#pragma once

#include "platform/runtime/Result.h"

#include <memory>
#include <string>

namespace engine::testing {

// A fresh key and self-signed certificate for "127.0.0.1" and "localhost", written as PEM files
// into a temp folder that is removed with the object. Each one has its own key, so a second
// certificate is a convenient untrusted impostor of the first.
//
//   auto certificate = engine::testing::SelfSignedCertificate::Generate().Value();
//   auto server = engine::testing::LoopbackServer::StartHttps(*certificate).Value();
//   auto requests = engine::FormRequests::Create({ certificate->CertificateFile() }).Value();
class SelfSignedCertificate
{
public:
    // Fails with the OpenSSL or file error text.
    static Result<std::unique_ptr<SelfSignedCertificate>> Generate();
    // Removes the folder and both files.
    ~SelfSignedCertificate();
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    // The certificate alone, usable as a CA file by a client.
    const std::string& CertificateFile() const { return m_certificateFile; }
    // The unencrypted private key, for the server.
    const std::string& KeyFile() const { return m_keyFile; }

private:
    SelfSignedCertificate() = default;

    std::string m_folder;
    std::string m_certificateFile;
    std::string m_keyFile;
};

} // namespace engine::testing
