/*
 * Loads libcurl at run time and fills one static table of function pointers, through which callers
 * reach it without linking to it. Open loads the library, binds each name and runs the global
 * set-up, in that order, and returns an error Result if a step fails. Get runs Open under a
 * once_flag, so threads arriving during the load wait and then share its outcome, a failure
 * included.
 */
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>
#include <mutex>
#include <string>

namespace engine {
namespace {

// The library's name since its interface was last broken (2006); the build checks it against the
// libcurl it compiles with (CurlLibraryTest).
constexpr const char* kLibraryName = "libcurl.so.4";

// The cast takes its type from the field passed in, so the compiler cannot notice a name paired
// with the wrong field. A failed lookup leaves null and does not stop the caller; `missing` keeps
// only the first name.
template <typename Function>
bool Bind(void* library, const char* name, Function& function, std::string& missing)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (function == nullptr && missing.empty())
    {
        missing = name;
    }
    return function != nullptr;
}

Result<const CurlLibrary*> Open()
{
    using Opened = Result<const CurlLibrary*>;
    // RTLD_NOW makes an unresolved function in the library fail here, not at some later call.
    void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        // dlerror clears its message when read, so it is called once and the pointer kept.
        const char* reason = ::dlerror();
        return Opened::Fail(std::string("libcurl cannot be loaded: ") +
                            (reason != nullptr ? reason : kLibraryName));
    }
    // Static, because the pointer returned below must outlive this call.
    static CurlLibrary curl {};
    std::string missing;
    decltype(&curl_global_init) globalInit = nullptr;
    Bind(library, "curl_global_init", globalInit, missing);
    Bind(library, "curl_easy_init", curl.easy_init, missing);
    Bind(library, "curl_easy_cleanup", curl.easy_cleanup, missing);
    Bind(library, "curl_easy_setopt", curl.easy_setopt, missing);
    Bind(library, "curl_easy_getinfo", curl.easy_getinfo, missing);
    Bind(library, "curl_easy_escape", curl.easy_escape, missing);
    Bind(library, "curl_easy_strerror", curl.easy_strerror, missing);
    Bind(library, "curl_free", curl.free, missing);
    Bind(library, "curl_slist_append", curl.slist_append, missing);
    Bind(library, "curl_slist_free_all", curl.slist_free_all, missing);
    Bind(library, "curl_url", curl.url, missing);
    Bind(library, "curl_url_cleanup", curl.url_cleanup, missing);
    Bind(library, "curl_url_get", curl.url_get, missing);
    Bind(library, "curl_url_set", curl.url_set, missing);
    Bind(library, "curl_url_strerror", curl.url_strerror, missing);
    Bind(library, "curl_version_info", curl.version_info, missing);
    Bind(library, "curl_multi_init", curl.multi_init, missing);
    Bind(library, "curl_multi_cleanup", curl.multi_cleanup, missing);
    Bind(library, "curl_multi_add_handle", curl.multi_add_handle, missing);
    Bind(library, "curl_multi_remove_handle", curl.multi_remove_handle, missing);
    Bind(library, "curl_multi_perform", curl.multi_perform, missing);
    Bind(library, "curl_multi_info_read", curl.multi_info_read, missing);
    Bind(library, "curl_multi_poll", curl.multi_poll, missing);
    Bind(library, "curl_multi_strerror", curl.multi_strerror, missing);
    // Through libcurl's handle: the search covers the libraries it was linked with.
    Bind(library, "BIO_new_mem_buf", curl.bio_new_mem_buf, missing);
    Bind(library, "BIO_free", curl.bio_free, missing);
    Bind(library, "PEM_read_bio_X509", curl.pem_read_bio_x509, missing);
    Bind(library, "X509_free", curl.x509_free, missing);
    Bind(library, "X509_STORE_add_cert", curl.x509_store_add_cert, missing);
    Bind(library, "SSL_CTX_get_cert_store", curl.ssl_ctx_get_cert_store, missing);
    Bind(library, "ERR_clear_error", curl.err_clear_error, missing);
    // Must come before globalInit is called, which may be null until this check. With curl_url and
    // curl_multi_poll both absent, the error names curl_url.
    if (!missing.empty())
    {
        return Opened::Fail(std::string("libcurl (or the TLS library under it) has no ") + missing);
    }
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    {
        return Opened::Fail("libcurl cannot be set up");
    }
    return Opened::Ok(&curl);
}

} // namespace

Result<const CurlLibrary*> CurlLibrary::Get()
{
    static std::once_flag once;
    static Result<const CurlLibrary*> opened = Result<const CurlLibrary*>::Fail("libcurl is not loaded yet");
    // A returned failure counts as done and is not retried; an exception would leave the flag
    // unset for the next call.
    std::call_once(once, [] { opened = Open(); });
    return opened;
}

} // namespace engine
