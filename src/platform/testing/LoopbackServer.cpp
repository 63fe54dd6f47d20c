/*
 * Serves scripted answers to POSTs on a loopback port and keeps a record of what arrived. Starting
 * installs the handler, binds the port and then hands the accept loop to a thread. A request is
 * recorded first, waits while its path's gate is closed, and only then looks up its script. One
 * mutex guards scripts, gates, records and the stopping flag, and one condition variable wakes the
 * held requests. The destructor raises that flag before it stops the server, so that no held or
 * endless reply keeps the join waiting.
 */
#include "platform/testing/LoopbackServer.h"

#include "platform/testing/SelfSignedCertificate.h"

#include <httplib.h>

namespace engine::testing {

namespace {

using Started = Result<std::unique_ptr<LoopbackServer>>;

// The value of one hex digit in either case, or -1, which DecodeComponent uses to tell a real
// escape from a stray '%'.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

std::string DecodeComponent(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '+')
        {
            decoded += ' ';
        }
        else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                 HexDigit(text[i + 2]) >= 0)
        {
            // For "%2F" this is 2 * 16 + 15 = 47, the byte '/'. An escape cut short by the end of
            // the text, such as "%2", fails the length test above and stays literal.
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        }
        else
        {
            decoded += text[i];
        }
    }
    return decoded;
}

} // namespace

// Splits on '&' and '=' before decoding, so an escaped "%26" or "%3D" stays inside its name or
// value. "a=1&&b" gives three fields: a with "1", one with empty name and value, and b with an
// empty value. A single trailing '&' adds no field.
FormFields DecodeForm(const std::string& body)
{
    FormFields fields;
    std::string_view rest = body;
    while (!rest.empty())
    {
        const std::size_t end = rest.find('&');
        const std::string_view pair = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Only the first '=' divides the pair: "a=b=c" is the name "a" with the value "b=c".
        const std::size_t equals = pair.find('=');
        fields.push_back(FormField {
            DecodeComponent(pair.substr(0, equals)),
            equals == std::string_view::npos ? std::string() : DecodeComponent(pair.substr(equals + 1)) });
    }
    return fields;
}

Started LoopbackServer::StartHttp()
{
    return Start(std::make_unique<httplib::Server>(), false);
}

Started LoopbackServer::StartHttps(const SelfSignedCertificate& certificate)
{
    auto server = std::make_unique<httplib::SSLServer>(certificate.CertificateFile().c_str(),
                                                       certificate.KeyFile().c_str());
    if (!server->is_valid())
    {
        return Started::Fail("the HTTPS server cannot load " + certificate.CertificateFile());
    }
    return Start(std::move(server), true);
}

// The handler is installed before the port is bound, so no request can meet a server without it.
// On a failed bind the thread was never started, and the destructor skips the stop and join.
Started LoopbackServer::Start(std::unique_ptr<httplib::Server> server, bool https)
{
    std::unique_ptr<LoopbackServer> made(new LoopbackServer());
    made->m_server = std::move(server);
    made->m_https = https;
    made->Install();
    made->m_port = made->m_server->bind_to_any_port("127.0.0.1");
    if (made->m_port <= 0)
    {
        return Started::Fail("cannot bind a port on 127.0.0.1");
    }
    // The socket listens from here on, so a request sent before the thread runs just queues.
    made->m_thread = std::thread([server = made->m_server.get(), returned = &made->m_listenReturned] {
        server->listen_after_bind();
        *returned = true;
    });
    return Started::Ok(std::move(made));
}

// The flag is set under the mutex, so a handler between testing its gate and going to sleep cannot
// miss the wake-up. The join must come before the members go, since the thread and the handlers
// use them through raw pointers.
LoopbackServer::~LoopbackServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_gateOpened.notify_all();
    if (m_thread.joinable())
    {
        // stop() does nothing until the accept loop runs, which the thread may not have reached.
        while (!m_server->is_running() && !m_listenReturned)
        {
            std::this_thread::yield();
        }
        m_server->stop();
        m_thread.join();
    }
}

std::string LoopbackServer::BaseUrl() const
{
    return std::string(m_https ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port);
}

// Replaces the path's whole script, a drop or endless one included. A request held at a closed
// gate reads its script after the gate opens, so a reply set meanwhile applies to it.
void LoopbackServer::SetReply(const std::string& path, int status, std::string body)
{
    std::lock_guard lock(m_mutex);
    m_scripts[path] = Script { status, std::move(body), false };
}

void LoopbackServer::SetDropConnection(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_scripts[path] = Script { 200, {}, true };
}

void LoopbackServer::SetEndlessReply(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    Script script;
    script.status = 200;
    script.endless = true;
    m_scripts[path] = script;
}

void LoopbackServer::CloseGate(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_closedGates.insert(path);
}

void LoopbackServer::OpenGate(const std::string& path)
{
    {
        std::lock_guard lock(m_mutex);
        m_closedGates.erase(path);
    }
    // All paths share one condition variable, so everyone is woken; requests whose own gate is
    // still closed go back to waiting.
    m_gateOpened.notify_all();
}

std::vector<RecordedRequest> LoopbackServer::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t LoopbackServer::RequestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

void LoopbackServer::Install()
{
    // Keep-alive connections would hold a worker until the client's cache lets them go, and
    // stop() waits for every worker.
    m_server->set_keep_alive_max_count(1);
    // The pattern matches every path, so POSTs to unscripted paths are recorded too.
    m_server->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Script script;
        {
            std::unique_lock lock(m_mutex);
            m_requests.push_back(RecordedRequest { request.path, request.get_header_value("Content-Type"),
                                                   request.body, DecodeForm(request.body),
                                                   request.get_header_value("Authorization") });
            // Waiting releases the mutex, so other requests, scripting calls and RequestCount go
            // on while this reply is held.
            m_gateOpened.wait(lock, [&] { return m_stopping || !m_closedGates.contains(request.path); });
            const auto found = m_scripts.find(request.path);
            if (found != m_scripts.end())
            {
                // Copied under the lock, so a later SetReply cannot change an answer already being
                // built.
                script = found->second;
            }
        }
        response.status = script.status;
        if (script.endless)
        {
            // Chunks of a JSON text that never closes, for as long as the client takes them.
            response.set_chunked_content_provider(
                "application/json", [this](std::size_t offset, httplib::DataSink& sink) {
                    static const std::string chunk(16384, 'a');
                    const std::string opening = R"({"errcode":0,"info":")";
                    // The offset counts the body bytes sent so far: the first call sends the
                    // opening and each later one 16384 letters of the unfinished string. Returning
                    // false, on shutdown or when the client is gone, ends the reply.
                    const std::string& data = offset == 0 ? opening : chunk;
                    std::lock_guard lock(m_mutex);
                    return !m_stopping && sink.write(data.data(), data.size());
                });
            return;
        }
        if (script.dropConnection)
        {
            // A provider that fails ends the connection after the headers went out.
            response.set_content_provider(64, "application/json",
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        response.set_content(script.body, "application/json");
    });
}

} // namespace engine::testing
