#include "platform/net/FormRequests.h"

#include "platform/net/CurlLibrary.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/storage/FileText.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <netinet/in.h>
#include <string_view>
#include <unistd.h>

namespace engine {

namespace {

// Only where a transfer exists or is being made, that is after Start has opened the library.
const CurlLibrary& Curl()
{
    return *CurlLibrary::Get().Value();
}

// The certificates of a PEM file; empty, with the reason, when it cannot be read or holds none.
std::vector<X509*> ReadCertificates(const std::string& path, std::string& problem)
{
    std::vector<X509*> certificates;
    // Read whole first and bounded: a FIFO or /dev/zero in its place must not hang or fill memory.
    Result<std::string> text = ReadSmallFile(path, kMaxCaFileBytes);
    if (!text)
    {
        problem = text.Error();
        return certificates;
    }
    BIO* file = Curl().bio_new_mem_buf(text.Value().data(), static_cast<int>(text.Value().size()));
    if (file == nullptr)
    {
        problem = "out of memory";
        return certificates;
    }
    while (X509* certificate = Curl().pem_read_bio_x509(file, nullptr, nullptr, nullptr))
    {
        certificates.push_back(certificate);
    }
    Curl().bio_free(file);
    Curl().err_clear_error(); // the read that ends the loop leaves "no start line" behind
    return certificates;
}

// Runs as each TLS connection is set up, after libcurl filled the store with the system CAs.
CURLcode AddExtraCertificates(CURL*, void* sslContext, void* user)
{
    X509_STORE* store = Curl().ssl_ctx_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    for (X509* certificate : *static_cast<const std::vector<X509*>*>(user))
    {
        // The store may be libcurl's cached one, already holding them; adding again is harmless.
        Curl().x509_store_add_cert(store, certificate);
    }
    Curl().err_clear_error();
    return CURLE_OK;
}

// The bundle this libcurl was built to trust; empty when it names none.
std::string DefaultCaBundlePath()
{
    CURL* easy = Curl().easy_init();
    if (easy == nullptr)
    {
        return {};
    }
    char* path = nullptr;
    std::string result;
    if (Curl().easy_getinfo(easy, CURLINFO_CAINFO, &path) == CURLE_OK && path != nullptr)
    {
        result = path;
    }
    Curl().easy_cleanup(easy);
    return result;
}

std::string UrlPart(CURLU* url, CURLUPart which)
{
    char* part = nullptr;
    if (Curl().url_get(url, which, &part, 0) != CURLUE_OK || part == nullptr)
    {
        return {};
    }
    std::string result = part;
    Curl().free(part);
    return result;
}

// Takes the host as libcurl's own parser gives it (IPv6 in brackets, IPv4 shorthands such as
// "127.1" or "2130706433" normalised to dotted form), so that what is checked is what the same
// parsed URL then connects to.
bool IsLoopbackHost(std::string host)
{
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    if (host == "localhost")
    {
        return true;
    }
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    {
        in6_addr address {};
        const std::string inner = host.substr(1, host.size() - 2);
        return inet_pton(AF_INET6, inner.c_str(), &address) == 1 && IN6_IS_ADDR_LOOPBACK(&address);
    }
    in_addr address {};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

std::string Escape(CURL* easy, const std::string& text)
{
    char* escaped = Curl().easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr)
    {
        return {};
    }
    std::string result = escaped;
    Curl().free(escaped);
    return result;
}

std::string EncodeForm(CURL* easy, const FormFields& fields)
{
    std::string body;
    for (const FormField& field : fields)
    {
        if (!body.empty())
        {
            body += '&';
        }
        body += Escape(easy, field.name);
        body += '=';
        body += Escape(easy, field.value);
    }
    return body;
}

// The reply as it arrives, up to its cap.
struct ReplyBody
{
    std::string text;
    std::size_t maxBytes { 0 };
    bool tooLarge { false };
};

size_t AppendReply(char* data, size_t size, size_t count, void* user)
{
    auto& reply = *static_cast<ReplyBody*>(user);
    if (size * count > reply.maxBytes - reply.text.size())
    {
        // Anything but the count given stops the transfer with a write error.
        reply.tooLarge = true;
        return 0;
    }
    reply.text.append(data, size * count);
    return size * count;
}

// Keeps the status line of the last response: an interim "100 Continue" is replaced by the
// final one.
size_t KeepStatusLine(char* data, size_t size, size_t count, void* user)
{
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/"))
    {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        {
            line.remove_suffix(1);
        }
        *static_cast<std::string*>(user) = std::string(line);
    }
    return size * count;
}

} // namespace

struct FormRequest::Transfer
{
    CURL* easy { nullptr };
    CURLU* url { nullptr };
    curl_slist* headers { nullptr };
    std::string body;
    ReplyBody reply;
    std::string statusLine;
    char errorBuffer[CURL_ERROR_SIZE] {};
    // Bytes moved either way, and when that count last changed.
    curl_off_t progressBytes { 0 };
    double progressSeconds { 0 };

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer()
    {
        if (easy != nullptr || url != nullptr || headers != nullptr)
        {
            Curl().easy_cleanup(easy);
            Curl().url_cleanup(url);
            Curl().slist_free_all(headers);
        }
    }
};

struct FormRequests::Multi
{
    CURLM* handle { nullptr };
    // Trusted on top of the system store.
    std::vector<X509*> extraCertificates;
    const Time* clock { nullptr };
    std::size_t maxReplyBytes { 0 };
    double stallLimitSeconds { 0 };
    // libcurl keeps the parsed CA store for the next connections of the multi handle only when no
    // CA directory is set. Debian's build sets both a bundle and the directory the bundle is made
    // from; with the directory unset, later handshakes reuse the parsed bundle instead of reading
    // its certificates again (about 25 ms each, four times that under the sanitizers).
    bool bundleOnly { false };
    // Why libcurl could not be started, for every later request.
    std::string startError;
    // Read when libcurl is opened: the certificates are the TLS library's own objects.
    std::string extraCaFile;

    ~Multi()
    {
        if (handle != nullptr)
        {
            Curl().multi_cleanup(handle);
        }
        for (X509* certificate : extraCertificates)
        {
            Curl().x509_free(certificate);
        }
    }
};

FormRequest::FormRequest(Key, std::string url) : m_url(std::move(url)) {}

FormRequest::~FormRequest()
{
    if (m_owner != nullptr)
    {
        m_owner->Detach(*this);
    }
}

void FormRequest::Complete(std::string text, std::string error)
{
    m_text = std::move(text);
    m_error = std::move(error);
    m_done = true;
    m_transfer.reset();
}

Result<std::unique_ptr<FormRequests>> FormRequests::Create(FormRequestSettings settings)
{
    auto multi = std::make_unique<Multi>();
    multi->clock = settings.clock;
    multi->maxReplyBytes = settings.maxReplyBytes;
    multi->stallLimitSeconds = settings.stallLimitSeconds;
    multi->extraCaFile = settings.extraCaFile;
    std::unique_ptr<FormRequests> requests(new FormRequests(std::move(multi)));
    // An extra CA file (test and staging servers) is read, and refused, at once; only then is
    // libcurl opened at creation.
    if (!settings.extraCaFile.empty())
    {
        if (Status started = requests->Start(); !started)
        {
            return started.Propagate();
        }
    }
    return Result<std::unique_ptr<FormRequests>>::Ok(std::move(requests));
}

Status FormRequests::Start()
{
    if (m_multi->handle != nullptr)
    {
        return Status::Ok();
    }
    if (!m_multi->startError.empty())
    {
        return Status::Fail(m_multi->startError);
    }
    const auto fail = [this](std::string error) {
        m_multi->startError = std::move(error);
        return Status::Fail(m_multi->startError);
    };
    auto curl = CurlLibrary::Get();
    if (!curl)
    {
        return fail(curl.Error());
    }
    if (!m_multi->extraCaFile.empty())
    {
        // A CA file given to libcurl would replace the system bundle, so the extra certificates
        // are added to each connection's store instead, which only the OpenSSL backend allows.
        const curl_version_info_data* version = Curl().version_info(CURLVERSION_NOW);
        if (version->ssl_version == nullptr || std::string_view(version->ssl_version).find("OpenSSL") != 0)
        {
            return fail("an extra CA file needs libcurl built on OpenSSL");
        }
        std::string problem = "no certificate in it";
        m_multi->extraCertificates = ReadCertificates(m_multi->extraCaFile, problem);
        if (m_multi->extraCertificates.empty())
        {
            return fail("no PEM certificate can be read from " + m_multi->extraCaFile + " (" + problem + ")");
        }
    }
    const std::string bundle = DefaultCaBundlePath();
    m_multi->bundleOnly = !bundle.empty() && access(bundle.c_str(), R_OK) == 0;
    m_multi->handle = Curl().multi_init();
    if (m_multi->handle == nullptr)
    {
        return fail("cannot create a libcurl multi handle");
    }
    return Status::Ok();
}

FormRequests::FormRequests(std::unique_ptr<Multi> multi) : m_multi(std::move(multi)) {}

FormRequests::~FormRequests()
{
    for (FormRequest* request : m_inFlight)
    {
        Curl().multi_remove_handle(m_multi->handle, request->m_transfer->easy);
        request->m_owner = nullptr;
        request->m_transfer.reset();
    }
    m_inFlight.clear();
}

std::shared_ptr<FormRequest> FormRequests::Post(const std::string& url, const FormFields& fields,
                                                const HeaderLines& headers)
{
    auto request = std::make_shared<FormRequest>(FormRequest::Key {}, url);
    for (const std::string& line : headers)
    {
        // A line break would end the header early and start another one of the sender's choice.
        if (line.find_first_of("\r\n") != std::string::npos || line.find(':') == std::string::npos)
        {
            request->Complete({}, "refused a malformed header line");
            return request;
        }
    }
    if (Status started = Start(); !started)
    {
        request->Complete({}, started.Error());
        return request;
    }
    auto transfer = std::make_unique<FormRequest::Transfer>();

    transfer->url = Curl().url();
    const CURLUcode parsed = transfer->url == nullptr
                                 ? CURLUE_OUT_OF_MEMORY
                                 : Curl().url_set(transfer->url, CURLUPART_URL, url.c_str(), 0);
    if (parsed != CURLUE_OK)
    {
        request->Complete({}, "not a valid URL: " + url + " (" + Curl().url_strerror(parsed) + ")");
        return request;
    }
    const std::string scheme = UrlPart(transfer->url, CURLUPART_SCHEME);
    const std::string host = UrlPart(transfer->url, CURLUPART_HOST);
    const bool loopback = IsLoopbackHost(host);
    if (scheme != "https" && scheme != "http")
    {
        request->Complete({}, "not an http or https URL: " + url);
        return request;
    }
    if (scheme == "http" && !loopback)
    {
        request->Complete({}, "refused to send a form over plain http to " + host + ": use https");
        return request;
    }

    transfer->easy = Curl().easy_init();
    if (transfer->easy == nullptr)
    {
        request->Complete({}, "cannot create a libcurl handle");
        return request;
    }
    CURL* easy = transfer->easy;
    transfer->body = EncodeForm(easy, fields);
    transfer->reply.maxBytes = m_multi->maxReplyBytes;
    transfer->progressSeconds = NowSeconds();
    // curl sends "Expect: 100-continue" before larger bodies and waits for an answer that some
    // servers never give.
    transfer->headers = Curl().slist_append(nullptr, "Expect:");
    for (const std::string& line : headers)
    {
        if (curl_slist* longer = Curl().slist_append(transfer->headers, line.c_str()))
        {
            transfer->headers = longer;
        }
    }

    CURLcode setup = CURLE_OK;
    const auto check = [&setup](CURLcode code) {
        if (setup == CURLE_OK)
        {
            setup = code;
        }
    };
    check(Curl().easy_setopt(easy, CURLOPT_CURLU, transfer->url));
    check(Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    check(Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    check(Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str()));
    check(Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(transfer->body.size())));
    check(Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers));
    check(Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendReply));
    check(Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->reply));
    // Refuses at once a reply whose announced length is over the cap; AppendReply catches the rest.
    check(
        Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_multi->maxReplyBytes)));
    check(Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, KeepStatusLine));
    check(Curl().easy_setopt(easy, CURLOPT_HEADERDATA, &transfer->statusLine));
    check(Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer));
    check(Curl().easy_setopt(easy, CURLOPT_PRIVATE, request.get()));
    check(Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    check(Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    if (m_multi->bundleOnly)
    {
        check(Curl().easy_setopt(easy, CURLOPT_CAPATH, nullptr));
    }
    if (!m_multi->extraCertificates.empty())
    {
        check(Curl().easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, AddExtraCertificates));
        check(Curl().easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &m_multi->extraCertificates));
    }
    if (loopback)
    {
        // A proxy from the environment must not see traffic meant for this machine.
        check(Curl().easy_setopt(easy, CURLOPT_NOPROXY, "*"));
    }
    if (setup != CURLE_OK)
    {
        request->Complete({}, std::string("cannot set up the transfer: ") + Curl().easy_strerror(setup));
        return request;
    }
    const CURLMcode added = Curl().multi_add_handle(m_multi->handle, easy);
    if (added != CURLM_OK)
    {
        request->Complete({}, std::string("cannot start the transfer: ") + Curl().multi_strerror(added));
        return request;
    }
    request->m_transfer = std::move(transfer);
    request->m_owner = this;
    m_inFlight.push_back(request.get());
    return request;
}

void FormRequests::Poll()
{
    if (m_inFlight.empty())
    {
        return;
    }
    int running = 0;
    const CURLMcode performed = Curl().multi_perform(m_multi->handle, &running);
    if (performed != CURLM_OK)
    {
        Log::Error(std::string("form requests: ") + Curl().multi_strerror(performed));
    }
    int queued = 0;
    while (CURLMsg* message = Curl().multi_info_read(m_multi->handle, &queued))
    {
        if (message->msg != CURLMSG_DONE)
        {
            continue;
        }
        // The message dies with the handle's removal below, so it is read first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        FormRequest* request = nullptr;
        Curl().easy_getinfo(easy, CURLINFO_PRIVATE, &request);
        FormRequest::Transfer& transfer = *request->m_transfer;

        std::string error;
        long status = 0;
        if (transfer.reply.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        {
            error = "the reply is larger than " + std::to_string(m_multi->maxReplyBytes) + " bytes";
        }
        else if (result != CURLE_OK)
        {
            error = transfer.errorBuffer[0] != '\0' ? std::string(transfer.errorBuffer)
                                                    : Curl().easy_strerror(result);
        }
        else if (Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status >= 400)
        {
            error =
                transfer.statusLine.empty() ? "HTTP status " + std::to_string(status) : transfer.statusLine;
        }
        std::string text = error.empty() ? std::move(transfer.reply.text) : std::string();
        if (status == 0)
        {
            Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        }
        request->m_status = status;

        Detach(*request);
        request->Complete(std::move(text), std::move(error));
    }
    FailStalledTransfers();
}

double FormRequests::NowSeconds() const
{
    if (m_multi->clock != nullptr)
    {
        return m_multi->clock->UnscaledTimeSeconds();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void FormRequests::FailStalledTransfers()
{
    const double now = NowSeconds();
    std::vector<FormRequest*> stalled;
    for (FormRequest* request : m_inFlight)
    {
        FormRequest::Transfer& transfer = *request->m_transfer;
        curl_off_t received = 0;
        curl_off_t sent = 0;
        Curl().easy_getinfo(transfer.easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
        Curl().easy_getinfo(transfer.easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        // Headers count as progress too: a server that answers slowly but surely is no fault.
        const curl_off_t moved = received + sent + static_cast<curl_off_t>(transfer.statusLine.size());
        if (moved != transfer.progressBytes)
        {
            transfer.progressBytes = moved;
            transfer.progressSeconds = now;
        }
        else if (now - transfer.progressSeconds > m_multi->stallLimitSeconds)
        {
            stalled.push_back(request);
        }
    }
    for (FormRequest* request : stalled)
    {
        Detach(*request);
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", m_multi->stallLimitSeconds);
        request->Complete({}, std::string("no progress for ") + seconds + " s");
    }
}

void FormRequests::PollBlockingForTesting(int maxMs)
{
    if (m_inFlight.empty())
    {
        return;
    }
    Curl().multi_poll(m_multi->handle, nullptr, 0, maxMs, nullptr);
    Poll();
}

void FormRequests::Detach(FormRequest& request)
{
    Curl().multi_remove_handle(m_multi->handle, request.m_transfer->easy);
    request.m_owner = nullptr;
    m_inFlight.erase(std::find(m_inFlight.begin(), m_inFlight.end(), &request));
}

} // namespace engine
