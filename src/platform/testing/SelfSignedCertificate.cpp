/*
 * Makes a temp folder holding a new P-256 key and a certificate signed with that same key, both as
 * PEM. Generate fills in the certificate step by step, signs it and writes the two files; the
 * first step that fails ends it with an error text. The returned object owns the folder, and its
 * destructor deletes it.
 */
#include "platform/testing/SelfSignedCertificate.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace engine::testing {

namespace {

using Made = Result<std::unique_ptr<SelfSignedCertificate>>;

// Reports the oldest queued OpenSSL error, then empties the queue so that a later failure cannot
// pick up a stale one.
std::string OpenSslError(const std::string& step)
{
    const unsigned long code = ERR_get_error();
    char text[256] = {};
    if (code != 0)
    {
        ERR_error_string_n(code, text, sizeof(text));
    }
    ERR_clear_error();
    return step + " failed" + (code != 0 ? std::string(": ") + text : std::string());
}

struct KeyDeleter
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool AddExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject, as it signs itself. The "hash" key
    // identifier is computed from the subject's public key, so that key must be set beforehand.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr)
    {
        return false;
    }
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    // X509_add_ext stores a copy, so the extension is freed whether or not it was added.
    X509_EXTENSION_free(extension);
    return added;
}

} // namespace

Made SelfSignedCertificate::Generate()
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "sg-certificate-XXXXXX").string();
    // mkdtemp replaces the X's in place, which leaves the real folder name in pattern.
    if (error || mkdtemp(pattern.data()) == nullptr)
    {
        return Made::Fail("cannot make a temp folder for a certificate");
    }
    // From here the object owns the folder, so each early return below also removes it.
    std::unique_ptr<SelfSignedCertificate> made(new SelfSignedCertificate());
    made->m_folder = pattern;
    made->m_certificateFile = pattern + "/certificate.pem";
    made->m_keyFile = pattern + "/key.pem";

    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    if (!key)
    {
        return Made::Fail(OpenSslError("key generation"));
    }
    std::unique_ptr<X509, CertificateDeleter> certificate(X509_new());
    std::uint64_t serial = 0;
    // The shift leaves a 63-bit serial, which fits eight DER bytes as a positive number. Validity
    // starts an hour in the past to tolerate clock differences and ends 24 hours from now.
    if (!certificate || X509_set_version(certificate.get(), X509_VERSION_3) != 1 ||
        RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof(serial)) != 1 ||
        ASN1_INTEGER_set_uint64(X509_get_serialNumber(certificate.get()), serial >> 1) != 1 ||
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600) == nullptr ||
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600) == nullptr ||
        X509_set_pubkey(certificate.get(), key.get()) != 1)
    {
        return Made::Fail(OpenSslError("certificate set-up"));
    }
    X509_NAME* name = X509_get_subject_name(certificate.get());
    // Using the subject as the issuer too is what marks the certificate as self-issued. The name
    // belongs to the certificate and is not freed here.
    if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0) != 1 ||
        X509_set_issuer_name(certificate.get(), name) != 1)
    {
        return Made::Fail(OpenSslError("certificate name"));
    }
    if (!AddExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") ||
        !AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:FALSE") ||
        !AddExtension(certificate.get(), NID_subject_key_identifier, "hash"))
    {
        return Made::Fail(OpenSslError("certificate extensions"));
    }
    // Signing comes last because the signature covers the names, dates, key and extensions set
    // above.
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
    {
        return Made::Fail(OpenSslError("certificate signature"));
    }

    // Both files are flushed and closed as their handles leave scope, before the caller can use
    // the paths.
    std::unique_ptr<std::FILE, FileCloser> certificateOut(std::fopen(made->m_certificateFile.c_str(), "wb"));
    if (!certificateOut || PEM_write_X509(certificateOut.get(), certificate.get()) != 1)
    {
        return Made::Fail("cannot write " + made->m_certificateFile);
    }
    std::unique_ptr<std::FILE, FileCloser> keyOut(std::fopen(made->m_keyFile.c_str(), "wb"));
    if (!keyOut || PEM_write_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
    {
        return Made::Fail("cannot write " + made->m_keyFile);
    }
    return Made::Ok(std::move(made));
}

SelfSignedCertificate::~SelfSignedCertificate()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

} // namespace engine::testing
