#pragma once

#include "platform/runtime/Result.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace engine {

// libcurl, opened the first time a form is sent rather than linked: it and the libraries under
// it (TLS, Kerberos, LDAP, SSH, IDN...) are a third of the symbol lookups the app would otherwise
// make at every start, and most starts send nothing before the first screen.
//
//   auto curl = engine::CurlLibrary::Get();
//   if (curl) { CURL* easy = curl.Value()->easy_init(); ... }
//
// Opened once per process and kept: the TLS library under it has global state of its own.
struct CurlLibrary
{
    // The library or why it cannot be opened. Safe on any thread; the first call opens it and
    // runs curl_global_init.
    static Result<const CurlLibrary*> Get();

    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_escape) easy_escape;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_free) free;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_url) url;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_url_get) url_get;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_strerror) url_strerror;
    decltype(&curl_version_info) version_info;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_strerror) multi_strerror;

    // The TLS library libcurl is built on, found through it (the one whose connections the extra
    // CA certificates are added to), for reading those certificates.
    decltype(&BIO_new_mem_buf) bio_new_mem_buf;
    decltype(&BIO_free) bio_free;
    decltype(&PEM_read_bio_X509) pem_read_bio_x509;
    decltype(&X509_free) x509_free;
    decltype(&X509_STORE_add_cert) x509_store_add_cert;
    decltype(&SSL_CTX_get_cert_store) ssl_ctx_get_cert_store;
    decltype(&ERR_clear_error) err_clear_error;
};

} // namespace engine
