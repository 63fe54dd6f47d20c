#pragma once

#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/Result.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One field of a URL-encoded form; name and value are UTF-8 texts.
struct FormField
{
    std::string name;
    std::string value;
    bool operator==(const FormField&) const = default;
};

using FormFields = std::vector<FormField>;

// One header line of a request, without its line end: "Authorization: Bearer …".
using HeaderLines = std::vector<std::string>;

class Time;

// An extra CA file larger than this is refused: the whole system bundle is a fifth of it.
constexpr std::size_t kMaxCaFileBytes = std::size_t { 1 } << 20;

struct FormRequestSettings
{
    // A PEM file of certificates trusted in addition to the system store; empty for none.
    std::string extraCaFile;
    // The clock that times a transfer without progress: the engine's, so that a paused or manual
    // clock pauses the limit too. Null: the system's steady clock.
    const Time* clock { nullptr };
    // The largest reply body taken: far above any reply of the account server (a full profile
    // list is a few kilobytes), far below what would hurt a phone.
    std::size_t maxReplyBytes { std::size_t { 4 } << 20 };
    // A transfer that neither sends nor receives a byte for this long (connecting included) fails.
    double stallLimitSeconds { 30 };
};

class FormRequests;

// One POST in flight, held by the routine that waits for it. It completes, inside
// FormRequests::Poll only, with the reply text or with a non-empty error text. Dropping the
// last reference before that cancels the transfer: the reply is never read and the request
// never completes.
class FormRequest final : public AsyncOperation
{
    struct Key
    {
    private:
        explicit Key() = default;
        friend class FormRequests;
    };

public:
    // Only FormRequests::Post makes one.
    FormRequest(Key, std::string url);
    // Cancels the transfer if it is still in flight.
    ~FormRequest() override;
    FormRequest(const FormRequest&) = delete;
    FormRequest& operator=(const FormRequest&) = delete;

    bool IsDone() const override { return m_done; }
    // The transport failure once done: no connection, TLS failure, an HTTP status of 400 or
    // above ("HTTP/1.1 404 Not Found"), a reply over the size cap, a transfer stalled past the
    // limit, or a URL that is refused; empty otherwise.
    const std::string& Error() const { return m_error; }
    // The reply body, once done with an empty Error; empty otherwise.
    const std::string& Text() const { return m_text; }
    // The HTTP status of the reply once one came, also when it is an error (401 for a refused
    // session); 0 when none came.
    long Status() const { return m_status; }
    const std::string& Url() const { return m_url; }

private:
    friend class FormRequests;
    struct Transfer;

    void Complete(std::string text, std::string error);

    std::string m_url;
    bool m_done { false };
    std::string m_text;
    std::string m_error;
    long m_status { 0 };
    // Set while the transfer sits in the owner's multi handle.
    FormRequests* m_owner { nullptr };
    std::unique_ptr<Transfer> m_transfer;
};

// Form POSTs on libcurl's multi interface, advanced only by Poll on the main thread.
//
//   auto requests = engine::FormRequests::Create({}).Value();   // check IsOk first
//   runtime.AddPoller(requests);
//   auto request = requests->Post(baseUrl + "login", { { "email", email }, { "password", pw } });
//   co_await engine::WaitFor(*request);
//   if (request->Error().empty()) { Use(request->Text()); }
//
// TLS peers are always verified. Plain http is sent only to a loopback host (127.0.0.0/8, ::1,
// localhost); to any other host it fails at once without traffic. A reply is bounded in size
// ("the reply is larger than N bytes") and a transfer in time without progress ("no progress for
// N s"), both failures like a lost connection; there is no overall time-out, as a slow line
// that still moves is no fault, and no retry. Any number of requests may be in flight.
class FormRequests final : public Poller
{
public:
    // Fails when the extra CA file cannot be read, is not a regular file, is over kMaxCaFileBytes or
    // holds no certificate; the error says which.
    static Result<std::unique_ptr<FormRequests>> Create(FormRequestSettings settings);
    // Requests still in flight stay pending forever; they may outlive the facility.
    ~FormRequests() override;
    FormRequests(const FormRequests&) = delete;
    FormRequests& operator=(const FormRequests&) = delete;

    // Starts one POST of the fields, URL-encoded in the given order. A URL that is refused
    // (unparsable, not http/https, plain http to a host that is not loopback) gives a request
    // that is already done with its error; so does every request when libcurl cannot be started
    // (see CurlLibrary: it is opened by the first request, not at creation).
    // `headers` are sent with it; a line holding a line break or no ':' refuses the request.
    std::shared_ptr<FormRequest> Post(const std::string& url, const FormFields& fields,
                                      const HeaderLines& headers = {});
    // Moves every transfer on as far as it goes without blocking and completes those that
    // finished.
    void Poll() override;
    // Tests only: waits up to maxMs for socket activity of a transfer in flight (returns at once
    // when none is), then polls.
    void PollBlockingForTesting(int maxMs);
    // Transfers in the multi handle: started, not yet completed or cancelled.
    std::size_t InFlightCount() const { return m_inFlight.size(); }

private:
    friend class FormRequest;
    struct Multi;

    explicit FormRequests(std::unique_ptr<Multi> multi);
    // Opens libcurl and makes the multi handle, once; a failure is kept and given again.
    Status Start();
    double NowSeconds() const;
    // Fails the transfers that have not moved a byte for longer than the limit.
    void FailStalledTransfers();
    // Takes the transfer out of the multi handle; the request keeps it until it completes or dies.
    void Detach(FormRequest& request);

    std::unique_ptr<Multi> m_multi;
    std::vector<FormRequest*> m_inFlight;
};

} // namespace engine
