#pragma once

#include "platform/net/FormRequests.h"
#include "platform/runtime/Result.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace engine::testing {

class SelfSignedCertificate;

// One POST as the server received it.
struct RecordedRequest
{
    std::string path;
    std::string contentType;
    // The body exactly as sent.
    std::string body;
    // The body read as a URL-encoded form, in the order sent, names and values decoded.
    FormFields fields;
    // The "Authorization" header, empty when there was none.
    std::string authorization;
};

// An HTTP or HTTPS server on 127.0.0.1 at an ephemeral port, on its own threads, that records
// every POST and answers each path as the test scripted it.
//
//   auto server = engine::testing::LoopbackServer::StartHttp().Value();
//   server->SetReply("/Api/login", 200, R"({"errcode":0})");
//   server->CloseGate("/Api/login");          // replies to this path wait...
//   ... post, poll until server->RequestCount() == 1 ...
//   server->OpenGate("/Api/login");           // ...until the test lets them go
//
// Every accessor may be called from the test's thread while requests are being served.
class LoopbackServer
{
public:
    // Plain HTTP.
    static Result<std::unique_ptr<LoopbackServer>> StartHttp();
    // HTTPS presenting the certificate; the files are read at once.
    static Result<std::unique_ptr<LoopbackServer>> StartHttps(const SelfSignedCertificate& certificate);
    // Opens every gate, stops serving and joins the threads.
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return m_port; }
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT", no trailing slash.
    std::string BaseUrl() const;

    // Scripting; a path without a script is answered 404 with an empty body.
    // Answers POSTs to the path with this status and JSON body.
    void SetReply(const std::string& path, int status, std::string body);
    // Answers POSTs to the path with a status line and headers promising a body, then closes
    // the connection without sending it.
    void SetDropConnection(const std::string& path);
    // Answers POSTs to the path with status 200 and a chunked body that never ends.
    void SetEndlessReply(const std::string& path);
    // Requests to the path are recorded at once but answered only once the gate opens.
    void CloseGate(const std::string& path);
    // Lets the held replies of the path go, and any later ones straight through.
    void OpenGate(const std::string& path);

    // Records
    // A copy of every request received so far, in order of arrival.
    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount() const;

private:
    struct Script
    {
        int status { 404 };
        std::string body;
        bool dropConnection { false };
        bool endless { false };
    };

    static Result<std::unique_ptr<LoopbackServer>> Start(std::unique_ptr<httplib::Server> server, bool https);
    LoopbackServer() = default;
    void Install();

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_listenReturned { false };
    int m_port { 0 };
    bool m_https { false };

    mutable std::mutex m_mutex;
    std::condition_variable m_gateOpened;
    bool m_stopping { false };
    std::map<std::string, Script> m_scripts;
    std::set<std::string> m_closedGates;
    std::vector<RecordedRequest> m_requests;
};

// Decodes an application/x-www-form-urlencoded body into its fields in order ('+' is a space,
// %XX a byte; a stray '%' is kept as it is).
FormFields DecodeForm(const std::string& body);

} // namespace engine::testing
